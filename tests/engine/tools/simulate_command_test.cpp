#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/generator/symbol_gen.h"
#include "engine/tools/machine_session.h"
#include "engine/tools/simulate_command.h"
#include "fixtures/machines.h"
#include "harness/machine_harness.h"

namespace {

namespace Tools = RavvelFramework::Tools;
using RavvelFramework::SymbolGen;

struct Output {
    int code = -1;
    std::string out, err;
};

// Takes the options by value because it replaces the file with its full path in the repository;
// the caller can reuse its own copy for a second run.
Output Simulate(Tools::SimulateOptions options) {
    options.file = TeskTest::RepoFile(options.file).string();
    std::ostringstream out, err;
    Output result;
    result.code = Tools::SimulateMachine(options, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Leaves engine, threads and output format at their defaults, so a test changes just the option it
// is about.
Tools::SimulateOptions Tesk(int spins, std::uint64_t seed) {
    Tools::SimulateOptions options;
    options.file = "data/machines/tesk.json";
    options.spins = spins;
    options.seed = seed;
    return options;
}

// The command prints the heading, a line end, the body and a final line end,
// exactly what the simulator leaves in its log for the same seed.
TEST(SimulateCommand, PrintsTheReportOfTheSimulator) {
    const Output printed = Simulate(Tesk(5000, 42));
    ASSERT_EQ(printed.code, 0) << printed.err;

    // The same run done by hand: session and generator both get seed 42, and spinsPerTry matches
    // the spins of the command.
    Tools::MachineSession session(42);
    ASSERT_TRUE(session.LoadFile(TeskTest::RepoFile("data/machines/tesk.json")));
    SymbolGen gen(*session.machine());
    gen.setting.spinsPerTry = 5000;
    gen.seed = 42;
    gen.Simulate();
    EXPECT_EQ(printed.out, gen.log->name + "\n" + gen.log->summary + "\n");
    // The spins played: the 5000 asked for and what a chunk's last spins still owed.
    ASSERT_EQ(printed.out.rfind("Summary   ( Result of ", 0), 0u) << printed.out;
    // The heading up to the number is 22 characters long, and stoi stops at the first character
    // that is not a digit.
    EXPECT_GE(std::stoi(printed.out.substr(22)), 5000);
    // The speed differs from run to run, so it has to stay out of the report compared above.
    EXPECT_NE(printed.err.find(" M spins/s (fast engine, "), std::string::npos) << printed.err;
}

TEST(SimulateCommand, SameSeedSameBytesOtherSeedOtherFigures) {
    const Output first = Simulate(Tesk(9000, 7));
    const Output again = Simulate(Tesk(9000, 7));
    const Output other = Simulate(Tesk(9000, 8));
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out, other.out);
}

TEST(SimulateCommand, WithoutASeedReportsTheSeedItDrew) {
    Tools::SimulateOptions options = Tesk(10, 0);
    // The seed is optional, and an empty one is not the same as the 0 passed to Tesk.
    options.seed.reset();
    const Output drawn = Simulate(options);
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    ASSERT_EQ(drawn.err.rfind("seed ", 0), 0u) << drawn.err;
    // Skips the 5 characters of "seed " and reads the digits after it. Running again with that
    // number must reproduce the report, which shows that the printed seed is the one used.
    const std::uint64_t seed = std::stoull(drawn.err.substr(5));
    EXPECT_EQ(Simulate(Tesk(10, seed)).out, drawn.out);
}

// The fast engine compiles the machine into tables; it must still print the
// reference's report byte for byte, for any number of threads.
TEST(SimulateCommand, EveryEngineAndThreadCountPrintsTheSameReport) {
    struct Case {
        const char* file;
        int spins;
    };
    // More than one chunk each, and a last chunk that is short.
    for (const Case& c : {Case{"data/machines/tesk.json", 30000}, Case{"data/machines/bonus.json", 20000},
                          Case{"data/machines/ways.json", 9000}}) {
        SCOPED_TRACE(c.file);
        for (bool json : {false, true}) {
            // One options object serves the whole comparison, so between the reference run and the
            // fast runs only the engine and the thread count differ.
            Tools::SimulateOptions options;
            options.file = c.file;
            options.spins = c.spins;
            options.seed = 2024;
            options.json = json;
            options.engine = "reference";
            const Output reference = Simulate(options);
            ASSERT_EQ(reference.code, 0) << reference.err;
            options.engine = "fast";
            for (int threads : {1, 2, 7}) {
                options.threads = threads;
                const Output fast = Simulate(options);
                ASSERT_EQ(fast.code, 0) << fast.err;
                EXPECT_EQ(fast.out, reference.out) << "threads " << threads << (json ? " json" : "");
            }
        }
    }
}

// Plots a run, looks for the parts of the picture in the SVG text, then asks for a plot in a
// directory that does not exist.
TEST(SimulateCommand, PlotsTheRunningReturnWithTheExactLine) {
    Tools::SimulateOptions options = Tesk(20000, 3);
    const std::filesystem::path plot = TeskTest::ScratchDir("simulate_command") / "rtp.svg";
    options.plot = plot.string();
    const Output plotted = Simulate(options);
    ASSERT_EQ(plotted.code, 0) << plotted.err;
    std::ifstream file(plot);
    const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_NE(svg.find("exact 94.4502%"), std::string::npos);
    // A division by zero spins or zero cost would show up in the coordinates as "nan".
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    // Plotting leaves the report as it was.
    options.plot.clear();
    EXPECT_EQ(Simulate(options).out, plotted.out);

    // The scratch directory exists but no_such_dir inside it does not, so the file cannot be
    // opened for writing.
    options.plot = (TeskTest::ScratchDir("simulate_command") / "no_such_dir" / "rtp.svg").string();
    const Output failed = Simulate(options);
    EXPECT_EQ(failed.code, 1);
    EXPECT_NE(failed.err.find("cannot write the plot to " + options.plot), std::string::npos) << failed.err;
    // Refused before the run: no spins played, nothing half-written.
    EXPECT_EQ(failed.err.find(" spins in "), std::string::npos) << failed.err;
    // A failed run leaves out empty, so a caller that reads it cannot mistake part of a report for
    // a result.
    EXPECT_EQ(failed.out, "");
}

// Runs the same spins and seed twice, once as JSON and once as text, and rebuilds lines of the
// text from the JSON numbers. A figure that differs, or a change in the wording or spacing of the
// text, breaks the search.
TEST(SimulateCommand, JsonCarriesTheSameFigures) {
    Tools::SimulateOptions options = Tesk(3000, 5);
    options.json = true;
    const Output asJson = Simulate(options);
    ASSERT_EQ(asJson.code, 0) << asJson.err;
    const nlohmann::json figures = nlohmann::json::parse(asJson.out);
    const std::string text = Simulate(Tesk(3000, 5)).out;
    const std::string costs = "( Final balance: " + std::to_string(figures["balance"].get<int>()) +
                              "  Profit: " + std::to_string(figures["income"].get<int>()) +
                              "  Cost: " + std::to_string(figures["totalCost"].get<int>()) + " )";
    EXPECT_NE(text.find(costs), std::string::npos) << text;
    EXPECT_NE(text.find("( Total Hits: " + std::to_string(figures["hits"].get<int>()) + " )"), std::string::npos);
    // Each hit belongs to one symbol row, so the rows must add up to the total.
    int perSymbolHits = 0;
    for (const auto& row : figures["symbols"]) perSymbolHits += row["hits"].get<int>();
    EXPECT_EQ(perSymbolHits, figures["hits"].get<int>());
    EXPECT_EQ(figures["chainMap"].size(), 10u);
}

TEST(SimulateCommand, AFileThatDoesNotLoadFails) {
    Tools::SimulateOptions options = Tesk(10, 1);
    options.file = "data/machines/no_such_machine.json";
    const Output failed = Simulate(options);
    EXPECT_EQ(failed.code, 1);
    EXPECT_FALSE(failed.err.empty());
}

}  // namespace

// Free spins that win two free spins every time never end a round: the
// command says so before it plays, and each chunk plays as many owed spins as
// its own at most, the bound its line and the report state.
TEST(SimulateCommand, AMachineWhoseAwardsNeverRunOutIsToldFirstAndHeldToItsBound) {
    const nlohmann::json symbols = nlohmann::json::parse(R"([
      {"name": "F", "sprite": "f", "pays": "0,0,2", "payType": "FreesSpin"}
    ])");
    const std::filesystem::path file = TeskTest::ScratchDir("simulate_endless") / "endless.json";
    std::ofstream(file) << TestSupport::FixedStripMachineJson({{"F", "F", "F"}}, symbols, TestSupport::FreeModes()).dump();
    Tools::SimulateOptions options;
    options.file = file.string();
    options.spins = 10000;
    options.seed = 1;
    options.json = true;
    std::ostringstream out, err;
    ASSERT_EQ(Tools::SimulateMachine(options, out, err), 0) << err.str();

    // Three chunks of at most 4096 spins, each with 4096 owed spins more.
    constexpr std::int64_t kBound = 10000 + 3 * 4096;
    const std::string told = "ravvel simulate: " + file.string() +
                             ": free spins or bonuses retrigger forever on average (see ravvel rtp); each 4096 "
                             "spins play at most 4096 owed spins more, so at most " +
                             std::to_string(kBound) + " spins in all\n";
    ASSERT_EQ(err.str().rfind(told, 0), 0u) << err.str();
    const nlohmann::json report = nlohmann::json::parse(out.str());
    EXPECT_EQ(report["spins"], kBound);
    EXPECT_EQ(report["maxOwedSpins"], 4096);
    ASSERT_EQ(report["warnings"].size(), 1u) << report["warnings"];
    EXPECT_NE(report["warnings"][0].get<std::string>().find("still owed after 4096 extra spins were dropped"),
              std::string::npos);

    // A machine whose awards run out keeps the usual allowance and says nothing first.
    std::ostringstream tenseOut, tenseErr;
    options.file = TeskTest::RepoFile("data/machines/tesk.json").string();
    ASSERT_EQ(Tools::SimulateMachine(options, tenseOut, tenseErr), 0);
    EXPECT_EQ(tenseErr.str().find("retrigger forever"), std::string::npos) << tenseErr.str();
    EXPECT_EQ(nlohmann::json::parse(tenseOut.str())["maxOwedSpins"], 1 << 20);
}
