/*
 * Runs the whole command line program in process, with string streams in place of the console, and
 * checks exit status, output and error text. The tests go through Ravvel, which builds the
 * argument array and collects the results in an Output. Commands that rewrite a machine in place
 * work on a scratch copy, so the shipped files stay unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/tools/exit_status.h"
#include "engine/tools/ravvel_cli.h"
#include "harness/machine_harness.h"

namespace {

namespace Tools = RavvelFramework::Tools;

struct Output {
    int code = -1;
    std::string out, err;
};

// Puts the program name in front, as argv[0]. The pointers in argv refer to the strings in args,
// so args must not change once they have been taken.
Output Ravvel(std::vector<std::string> args) {
    args.insert(args.begin(), "ravvel");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::ostringstream out, err;
    Output result;
    result.code = Tools::RavvelMain(static_cast<int>(argv.size()), argv.data(), out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string kTesk = TeskTest::RepoFile("data/machines/tesk.json").string();
// Must name a file that does not exist. The path is also part of the expected error text.
const std::string kMissing = TeskTest::RepoFile("data/machines/no_such_machine.json").string();

// A scratch copy of a shipped machine, for commands that write.
std::filesystem::path Copy(const std::string& name) {
    const auto copy = TeskTest::ScratchDir("ravvel_cli") / name;
    // Without this option copy_file fails when an earlier run has left its copy behind. With it,
    // each call starts from the shipped content.
    std::filesystem::copy_file(TeskTest::RepoFile("data/machines/" + name), copy,
                               std::filesystem::copy_options::overwrite_existing);
    return copy;
}

// Wrong command lines get exit status 2 and one line naming the option and
// what was expected; nothing runs.
TEST(RavvelCli, UsageFaultsNameTheOptionAndWhatWasExpected) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // Numbers must be written out plainly: "1e6" and "2.5" are refused as whole numbers. The upper
    // limits shown are the largest signed 64-bit value for spins, the largest unsigned 64-bit
    // value for seeds and the largest signed 32-bit value for rounds. For --lines the limit comes
    // from the machine itself, so that message also names the file.
    const Case cases[] = {
        {{"simulate", kTesk, "--spins", "abc"}, "--spins: expected a whole number from 1 to "},
        {{"simulate", kTesk, "--spins", "1e6"}, "got \"1e6\""},
        {{"simulate", kTesk, "--spins", "0"}, "--spins: expected a whole number from 1 to "},
        {{"simulate", kTesk, "--spins", "2.5"}, "--spins: expected a whole number"},
        {{"rtp", kTesk, "--spins", "99999999999999999999"},
         "--spins: expected a whole number from 1 to 9223372036854775807"},
        {{"rtp", kTesk, "--window", "sideways"}, "--window"},
        {{"run", kTesk, "--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615, got \"-1\""},
        {{"run", kTesk, "--rounds", "1e3"}, "--rounds: expected a whole number from 1 to 2147483647, got \"1e3\""},
        {{"run", kTesk, "--dt", "nan"}, "--dt: expected a number of seconds from 0.001 to 0.1, got \"nan\""},
        {{"run", kTesk, "--dt", "inf"}, "--dt: expected a number of seconds from 0.001 to 0.1, got \"inf\""},
        {{"run", kTesk, "--dt", "5"}, "--dt: expected a number of seconds"},
        {{"run", kTesk, "--lines", "0"}, "--lines: expected a whole number from 1 to "},
        {{"run", kTesk, "--lines", "99"},
         "--lines: expected a whole number from 1 to 20 (the lines of " + kTesk + "), got 99"},
        {{"frob", kTesk},
         "ravvel: unknown command \"frob\"; the commands are check, run, generate, paytable, ways, "
         "simulate, rtp"},
        {{}, "A subcommand is required"},
        {{"generate", kTesk, "--seed", "3"}, "ravvel generate: give -o FILE for the changed machine, or --in-place"},
        {{"ways", kTesk}, "ravvel ways: give -o FILE for the changed machine, or --in-place"},
        {{"generate", kTesk, "--seed", "3", "-o", "x.json", "--in-place"}, "excludes"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        const Output run = Ravvel(c.args);
        EXPECT_EQ(run.code, Tools::kExitUsage);
        // Only part of the message is compared, so a case can pin the option, the range or the
        // rejected value alone. The checks below still hold the whole message to one line and the
        // normal output to nothing.
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A file that cannot be read gets exit status 1 and its own line only: no
// seed line before it.
TEST(RavvelCli, FileFaultsAreOneLineWithTheirOwnStatus) {
    // Apart from the missing file these command lines are complete. generate and ways need -o or
    // --in-place, or they would end in a usage fault before the file is opened.
    const std::vector<std::vector<std::string>> cases = {
        {"check", kMissing},
        {"run", kMissing},
        {"paytable", kMissing},
        {"simulate", kMissing},
        {"generate", kMissing, "--seed", "1", "-o", "x.json"},
        {"rtp", kMissing},
        {"ways", kMissing, "--in-place"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        const Output run = Ravvel(args);
        EXPECT_EQ(run.code, Tools::kExitFileFault);
        // Compares the entire error text, so any extra line fails the test.
        EXPECT_EQ(run.err, kMissing + ": cannot read the machine file\n");
    }
}

// generate and ways leave the machine alone unless told to rewrite it.
TEST(RavvelCli, GenerateRewritesTheMachineOnlyWhenToldTo) {
    const auto machine = Copy("tesk.json");
    const std::string before = Read(machine);
    // A seed alone is not enough: without a target the command is refused and the file keeps its
    // bytes.
    EXPECT_EQ(Ravvel({"generate", machine.string(), "--seed", "3"}).code, Tools::kExitUsage);
    EXPECT_EQ(Read(machine), before);

    const auto written = TeskTest::ScratchDir("ravvel_cli") / "generated.json";
    const Output into = Ravvel({"generate", machine.string(), "--seed", "3", "-o", written.string()});
    ASSERT_EQ(into.code, Tools::kExitOk) << into.err;
    // With -o the source must stay as it was, while the check below shows that the written file
    // did change.
    EXPECT_EQ(Read(machine), before);
    EXPECT_NE(Read(written), before);

    // This step comes last because it overwrites the source the earlier ones compare against. The
    // same seed on the same input must give the same bytes, so the rewritten copy has to equal the
    // file written with -o.
    const Output inPlace = Ravvel({"generate", machine.string(), "--seed", "3", "--in-place"});
    ASSERT_EQ(inPlace.code, Tools::kExitOk) << inPlace.err;
    EXPECT_EQ(Read(machine), Read(written));
}

TEST(RavvelCli, RunPlaysTheLinesAsked) {
    // 20 is the highest count this machine accepts; the usage cases above show 99 refused with a
    // range of 1 to 20.
    const Output run = Ravvel({"run", kTesk, "--rounds", "1", "--lines", "20"});
    EXPECT_EQ(run.code, Tools::kExitOk) << run.err;
    EXPECT_EQ(run.out.rfind("round ", 0), 0u) << run.out;
}

// The default rtp counts the game's window and says so; --window simulator
// counts what simulate reads. The return is the same, the largest win is not.
TEST(RavvelCli, RtpCountsTheLiveWindowUnlessAskedOtherwise) {
    const Output live = Ravvel({"rtp", kTesk});
    const Output simulator = Ravvel({"rtp", kTesk, "--window", "simulator"});
    ASSERT_EQ(live.code, Tools::kExitOk) << live.err;
    ASSERT_EQ(simulator.code, Tools::kExitOk) << simulator.err;
    // The leading line break ties the match to the start of a line.
    EXPECT_NE(live.out.find("\nWindow:      live, as the game's reels show it"), std::string::npos) << live.out;
    EXPECT_NE(simulator.out.find("\nWindow:      simulator, as `ravvel simulate` reads it"), std::string::npos);
    // Both windows must print the same return. The hit rate and largest win below differ, at
    // 33.13% against 33.07% and 2822 against 2955 coins, which shows that the option really
    // changes what is counted. These are exact strings, so a change to the strips or pays of
    // tesk.json that moves the figures needs new ones here.
    for (const Output* o : {&live, &simulator}) EXPECT_NE(o->out.find("RTP:         94.4502%"), std::string::npos);
    // The figures docs/machine-format.md quotes for the game.
    EXPECT_NE(live.out.find("Largest win: 2822 coins in a default spin, 3650 in a free spin\n"), std::string::npos)
        << live.out;
    EXPECT_NE(live.out.find("Hit rate:    33.13% of default spins"), std::string::npos);
    EXPECT_NE(live.out.find(" = 3.36 x with the free spins and bonuses it brings"), std::string::npos);
    EXPECT_NE(simulator.out.find("Largest win: 2955 coins in a default spin"), std::string::npos) << simulator.out;
    EXPECT_NE(simulator.out.find("Hit rate:    33.07% of default spins"), std::string::npos);

    const Output json = Ravvel({"rtp", kTesk, "--json"});
    ASSERT_EQ(json.code, Tools::kExitOk);
    // No --window is given, so the JSON form must report the same default as the text form.
    EXPECT_NE(json.out.find("\"window\": \"live\""), std::string::npos);
}

}  // namespace
