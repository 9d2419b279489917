#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/tools/run_command.h"
#include "harness/machine_harness.h"

namespace {

namespace Tools = RavvelFramework::Tools;
using SpinMode = RavvelFramework::SlotMode::SpinMode;

struct Output {
    int code = -1;
    std::string out, err;
};

Output RunTool(Tools::RunOptions options) {
    options.file = TeskTest::RepoFile(options.file).string();
    std::ostringstream out, err;
    Output result;
    result.code = Tools::RunMachine(options, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

// The same options give the same bytes, in every spin mode; the seed matters.
TEST(RunCommand, SameSeedSameOutputInEverySpinMode) {
    for (SpinMode mode :
         {SpinMode::AutoStop, SpinMode::ManualStopAll, SpinMode::ManualStopOne, SpinMode::ManualStartOne}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Tools::RunOptions options;
        options.file = "data/machines/tesk.json";
        options.rounds = 3;
        options.seed = 11;
        options.trace = true;
        options.spinMode = mode;
        options.dt = 0.05;
        const Output first = RunTool(options);
        ASSERT_EQ(first.code, 0) << first.err;
        EXPECT_EQ(first.out, RunTool(options).out);
        const auto rounds = LinesStartingWith(first.out, "round ");
        ASSERT_EQ(rounds.size(), 3u);
        EXPECT_EQ(rounds[0].rfind("round 1 default | ", 0), 0u) << rounds[0];
        // Every round stops each of the five reels once.
        std::size_t stops = 0;
        for (const std::string& line : LinesStartingWith(first.out, "  ["))
            stops += line.find("] onReelStop ") != std::string::npos;
        EXPECT_EQ(stops, 15u);
        options.seed = 12;
        EXPECT_NE(first.out, RunTool(options).out);
    }
}

// Stops come from timing, which varies by a fraction of a second, so the
// shipped machines start each reel at a random place: otherwise every new
// game would open with the same first round.
TEST(RunCommand, TheFirstRoundOfTheShippedMachineDependsOnTheSeed) {
    std::set<std::string> firstRounds;  // what the first reel shows
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Tools::RunOptions options;
        options.file = "data/machines/tesk.json";
        options.rounds = 1;
        options.seed = seed;
        const Output run = RunTool(options);
        ASSERT_EQ(run.code, 0) << run.err;
        const auto rounds = LinesStartingWith(run.out, "round ");
        ASSERT_EQ(rounds.size(), 1u);
        // "round 1 default | A B C D E / F G H I J / ... | ...": the first reel is the first word of each row.
        const std::string& line = rounds.front();
        const std::size_t from = line.find(" | ") + 3;
        std::istringstream rows(line.substr(from, line.find(" | ", from) - from));
        std::string firstReel, word;
        for (std::string row; std::getline(rows, row, '/');) {
            std::istringstream(row) >> word;
            firstReel += word + " ";
        }
        firstRounds.insert(firstReel);
    }
    EXPECT_GE(firstRounds.size(), 5u);
}

TEST(RunCommand, RoundLinesOnlyWithoutTrace) {
    Tools::RunOptions options;
    options.file = "data/machines/tesk.json";
    options.rounds = 4;
    options.dt = 0.05;
    const Output run = RunTool(options);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(LinesStartingWith(run.out, "round ").size(), 4u);
    EXPECT_EQ(LinesStartingWith(run.out, "").size(), 4u);
    EXPECT_TRUE(run.err.empty()) << run.err;
    // Five reels on three rows, then the hits, then the balance.
    const std::string first = LinesStartingWith(run.out, "round 1")[0];
    EXPECT_EQ(std::count(first.begin(), first.end(), '/'), 2) << first;
    EXPECT_NE(first.find(" | balance "), std::string::npos) << first;
}

TEST(RunCommand, ChargesForTheLinesAskedFor) {
    Tools::RunOptions options;
    options.file = "data/machines/tesk.json";
    options.rounds = 1;
    options.trace = true;
    options.lines = 3;
    options.dt = 0.05;
    const Output run = RunTool(options);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("] onAddBalance -3\n"), std::string::npos);
}

// The bonus machine waits to be activated and for its rounds to be started.
TEST(RunCommand, PlaysAMachineThatDoesNotStartItself) {
    Tools::RunOptions options;
    options.file = "data/machines/bonus.json";
    options.rounds = 3;
    options.trace = true;
    const Output run = RunTool(options);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(LinesStartingWith(run.out, "round ").size(), 3u);
    std::size_t activated = 0, starts = 0;
    for (const std::string& line : LinesStartingWith(run.out, "  [")) {
        activated += line.find("] onActivated") != std::string::npos;
        starts += line.find("] onRoundStart") != std::string::npos;
    }
    EXPECT_EQ(activated, 1u);
    EXPECT_EQ(starts, 3u);
}

TEST(RunCommand, FilesThatDoNotLoadExitWithOne) {
    Tools::RunOptions missing;
    missing.file = "data/machines/no-such-machine.json";
    const Output run = RunTool(missing);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("no-such-machine.json"), std::string::npos);
}

}  // namespace
