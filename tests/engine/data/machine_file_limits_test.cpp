// Values no machine can play, sizes beyond the documented limits and texts
// that broke the JSON library: each is refused with one bounded line that
// names the file, the JSON path and what was expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/runtime.h"
#include "engine/data/machine_loader.h"
#include "harness/machine_harness.h"
#include "fixtures/small_machine.h"

using namespace RavvelFramework;
using nlohmann::json;
using TestSupport::SmallMachineJson;

namespace {

// Error lines quote excerpts only; nothing a file holds makes them long.
constexpr std::size_t kLongestLine = 320;

// The text is loaded under the fixed name small.json, which is why expected lines may begin with
// that name. Whatever is built goes into the caller's runtime, so the runtime has to stay alive
// for as long as the result is looked at.
MachineLoad Load(const std::string& text, Platform::Runtime& runtime) {
    return MachineLoader::LoadText(text, "small.json", runtime.world);
}

// The load fails, builds nothing, and one of its lines holds `fragment`;
// every line is a single bounded line.
void ExpectRefused(const std::string& text, const std::string& fragment, const std::string& what) {
    // Each call gets a new runtime, so the object count below speaks for this one load only.
    Platform::Runtime runtime(1);
    const MachineLoad load = Load(text, runtime);
    EXPECT_FALSE(load) << what;
    EXPECT_EQ(runtime.world.objectCount(), 0u) << what << ": nothing may be built";
    // The message at the end reads the first error, so an empty list has to stop here. The
    // assertion leaves only this helper; the loop of the calling test goes on with its next case.
    ASSERT_FALSE(load.errors.empty()) << what;
    bool found = false;
    for (const std::string& line : load.errors) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << what << ": " << line;
        // The failure message is cut to the same length, so that an unbounded line does not flood
        // the test output.
        EXPECT_LE(line.size(), kLongestLine) << what << ": " << line.substr(0, kLongestLine);
        // One edit may break more than one rule, so any of the lines may hold the fragment, and
        // their order does not matter.
        found |= line.find(fragment) != std::string::npos;
    }
    EXPECT_TRUE(found) << what << ": got " << load.errors.front().substr(0, kLongestLine);
}

// One edit that makes the small machine invalid. `change` works on a parsed copy, `line` is a part
// of the expected error, and `what` tells the cases apart when one fails. A `line` that starts
// with the file name checks that prefix as well.
struct BadValue {
    const char* what;
    std::function<void(json&)> change;
    const char* line;
};

// The values are valid JSON of the right type; their size is what is wrong. 1e-50, for example, is
// above 0 as a double but becomes 0 in a float, so a check made before narrowing would let it
// through.
TEST(MachineFileLimits, ValuesThatBreakARoundAreRefused) {
    // The small machine: 5 reels x 3 rows, one hidden row above and below,
    // 150-unit rows, OutBack stops over 1 row (23 units of overshoot).
    const BadValue cases[] = {
        {"reels that never stop", [](json& m) { m["modes"]["default"]["autoStopTime"] = 0; },
         "small.json: /modes/default/autoStopTime: expected a number above 0, at most 60, got 0"},
        {"a negative stop time", [](json& m) { m["modes"]["freeSpin"]["autoStopTime"] = -1; },
         "/modes/freeSpin/autoStopTime: expected a number above 0, at most 60, got -1"},
        {"a time that narrows to 0", [](json& m) { m["modes"]["default"]["autoStopTime"] = 1e-50; },
         "/modes/default/autoStopTime: expected a number above 0, at most 60, got 1e-50"},
        {"a stop that takes no time", [](json& m) { m["modes"]["bonus"]["reelStopTime"] = 0; },
         "/modes/bonus/reelStopTime: expected a number above 0, at most 60, got 0"},
        {"a margin of one row", [](json& m) { m["config"]["magrinBottomRow"] = 150; },
         "/config/magrinBottomRow: expected at least the stop easing's overshoot (23 layout units, in "
         "/modes/default) and less than one row (150), got 150"},
        {"a margin below the overshoot", [](json& m) { m["config"]["magrinBottomRow"] = 10; },
         "/config/magrinBottomRow: expected at least the stop easing's overshoot (23 layout units"},
        {"a longer stop overshoots more",
         [](json& m) {
             // The overshoot is worked out from the longest stop: 3 rows count as up to 3.5, which
             // is 525 units, and OutBack passes its end by about a tenth of the way, 52.5, given
             // as 53. A margin of 40 would do for the 23 units of the default mode, so the error
             // has to name freeSpin.
             m["config"]["magrinBottomRow"] = 40;
             m["modes"]["freeSpin"]["reelStopDistance"] = 3;
         },
         "overshoot (53 layout units, in /modes/freeSpin) and less than one row (150), got 40"},
        {"a negative margin", [](json& m) { m["config"]["magrinBottomRow"] = -1; },
         "/config/magrinBottomRow: expected a number from 0 to 10000, got -1"},
        {"an elastic stop with no hidden row below",
         [](json& m) {
             // A margin has to be at least the overshoot and less than one row. An easing that
             // overshoots by a row or more leaves no margin that meets both, so the error is
             // expected at the easing and not at the margin.
             m["config"]["hiddenBottomRows"] = 0;
             m["modes"]["default"]["reelStopEase"] = "OutElastic";
         },
         "/modes/default/reelStopEase: expected an easing that overshoots less than one row (150 layout units)"},
        {"line orders whose difference overflows", [](json& m) { m["lines"][0]["order"] = 2147483647; },
         "/lines/0/order: expected a whole number from -1000000000 to 1000000000, got 2147483647"},
        {"a step that overflows the row", [](json& m) { m["lines"][0]["path"] = "2147483647,1"; },
         "/lines/0/path: expected every number from -2 to 2, got 2147483647 (entry 1)"},
        {"a step longer than the grid", [](json& m) { m["lines"][0]["path"] = "0,0,-3"; },
         "/lines/0/path: expected every number from -2 to 2, got -3 (entry 3)"},
        {"a start row below the grid", [](json& m) { m["lines"][0]["row"] = 3; },
         "/lines/0/row: expected a visible row from 0 to 2, got 3"},
        {"a start row far below", [](json& m) { m["lines"][0]["row"] = 2147483647; },
         "/lines/0/row: expected a whole number from 0 to 15, got 2147483647"},
        {"a negative pay", [](json& m) { m["symbols"][0]["pays"] = "0,0,-5"; },
         "/symbols/0/pays: expected every number from 0 to 1000000, got -5 (entry 3)"},
        {"free spins by the million",
         [](json& m) {
             // The pay type has to change as well: 1000000 is still accepted as a normal pay,
             // while a symbol that pays free spins is held to 1000 for each number.
             m["symbols"][0]["payType"] = "FreesSpin";
             m["symbols"][0]["pays"] = "0,0,1000000";
         },
         "/symbols/0/pays: expected every number from 0 to 1000, got 1000000 (entry 3)"},
        {"a bounce counter that overflows", [](json& m) { m["effects"]["introAnimation"]["vibrato"] = 1073741824; },
         "/effects/introAnimation/vibrato: expected a whole number from 0 to 100, got 1073741824"},
        {"rows with no height",
         [](json& m) {
             // The gap is added to the cell size to give the height of a row, so a gap of -150
             // under a cell of 150 leaves rows of height 0.
             m["layout"]["spacingSymbol"] = {0, -150};
         },
         "/layout/spacingSymbol: expected a gap above minus the cell size"},
    };
    for (const BadValue& c : cases) {
        // Every case starts from an unedited machine, so faults do not pile up from one case to
        // the next. Dumping the edited tree sends it through the loader as text, the way a file
        // would arrive.
        json machine = SmallMachineJson();
        c.change(machine);
        ExpectRefused(machine.dump(), c.line, c.what);
    }
}

// These values look harmless once they have been narrowed, or only become wrong by it. 4294967296
// is 2 to the power 32 and turns into 0 in 32 bits, a valid cost; 18446744073709551615 read as a
// signed 64-bit number is -1, a valid position; 1e300 is finite as a double and infinite as a
// float. The range check therefore has to see the number as written.
TEST(MachineFileLimits, NumbersAreCheckedInTheTypeTheyAreStoredIn) {
    const BadValue cases[] = {
        {"rows that exhaust memory", [](json& m) { m["config"]["rows"] = 2147483647; },
         "/config/rows: expected a whole number from 1 to 16, got 2147483647"},
        {"too many reels", [](json& m) { m["config"]["reelLength"] = 17; },
         "/config/reelLength: expected a whole number from 1 to 16, got 17"},
        {"too long strips", [](json& m) { m["config"]["symbolsPerReel"] = 1001; },
         "/config/symbolsPerReel: expected a whole number from 1 to 1000, got 1001"},
        {"too many hidden rows", [](json& m) { m["config"]["hiddenBottomRows"] = 17; },
         "/config/hiddenBottomRows: expected a whole number from 0 to 16, got 17"},
        {"a speed that is infinite as a float", [](json& m) { m["modes"]["default"]["reelMaxSpeed"] = 1e300; },
         "/modes/default/reelMaxSpeed: expected a number above 0, at most 100000, got 1e+300"},
        {"a frequency that is infinite as a float", [](json& m) { m["symbols"][0]["frequency"] = 1e300; },
         "/symbols/0/frequency: expected a number from 0 to 1000000, got 1e+300"},
        {"a size that is infinite as a float",
         [](json& m) {
             m["layout"]["sizeSymbol"] = {1e300, 150};
         },
         "/layout/sizeSymbol: expected two numbers [x, y], each above 0, at most 10000, got [1e+300, 150]"},
        {"a scale beyond a float",
         [](json& m) {
             // The nested braces make a list that holds one object, hence the 0 in the expected
             // path. 1e39 lies just beyond the largest float, about 3.4e38.
             m["effects"]["symbolHitEffects"] = {{{"scale", {1e39, 1, 1}}}};
         },
         "/effects/symbolHitEffects/0/scale: expected three numbers [x, y, z], each from -100 to 100"},
        {"a fade beyond its range", [](json& m) { m["effects"]["transitionIn"]["fade"] = 2; },
         "/effects/transitionIn/fade: expected a number from 0 to 1, got 2"},
        {"a negative duration", [](json& m) { m["effects"]["transitionOut"]["duration"] = -1; },
         "/effects/transitionOut/duration: expected a number from 0 to 60, got -1"},
        {"a whole number beyond 64 bits that reads as -1",
         [](json& m) { m["config"]["advanced"]["initialReelPosition"] = 18446744073709551615ull; },
         "/config/advanced/initialReelPosition: expected a whole number from -2147483648 to 2147483647, got "
         "18446744073709551615"},
        {"a whole number beyond 32 bits", [](json& m) { m["modes"]["default"]["costPerLine"] = 4294967296ll; },
         "/modes/default/costPerLine: expected a whole number from 0 to 1000, got 4294967296"},
        {"a threshold beyond the cells",
         [](json& m) {
             // 256 is the number of cells in the largest grid, 16 reels of 16 rows, so a threshold
             // of 257 could not be reached.
             m["effects"]["symbolHitEffects"] = {{{"ifChainsAtLeast", 257}}};
         },
         "/effects/symbolHitEffects/0/ifChainsAtLeast: expected a whole number from 0 to 256, got 257"},
        {"a gradient key past the end",
         [](json& m) {
             m["lineManager"]["gradient"] = {{{"time", 1.5}, {"color", "#FFFFFF"}}};
         },
         "/lineManager/gradient/0/time: expected a number from 0 to 1, got 1.5"},
        {"too many symbols",
         [](json& m) {
             // The count of 257 is made of these 252 and the 5 symbols the small machine already
             // has. A symbol added to that fixture changes the number in the expected line.
             for (int i = 0; i < 252; ++i) m["symbols"].push_back({{"name", "X" + std::to_string(i)}, {"sprite", "x"}});
         },
         "small.json: /symbols: expected at most 256 entries, got 257"},
        {"too many swaps",
         [](json& m) {
             // All 257 entries come from this loop, so the expected count holds only while the
             // bonus mode of the small machine has no swaps of its own.
             for (int i = 0; i < 257; ++i) m["modes"]["bonus"]["symbolSwaps"].push_back({{"from", "A"}, {"to", "B"}});
         },
         "/modes/bonus/symbolSwaps: expected at most 256 entries, got 257"},
        {"a strip beyond the longest",
         [](json& m) {
             // The strip is replaced by an empty list first, so that its length is exactly the
             // 1001 copies inserted next.
             m["reels"][1] = json::array();
             m["reels"][1].insert(m["reels"][1].end(), 1001, "A");
         },
         "/reels/1: expected at most 1000 symbols, got 1001"},
        {"too many pay entries",
         [](json& m) {
             // The leading 0 and the 256 entries added by the loop make 257 numbers, one over the
             // limit.
             std::string pays = "0";
             for (int i = 0; i < 256; ++i) pays += ",1";
             m["symbols"][1]["pays"] = pays;
         },
         "/symbols/1/pays: expected at most 256 numbers, got 257"},
    };
    for (const BadValue& c : cases) {
        json machine = SmallMachineJson();
        c.change(machine);
        ExpectRefused(machine.dump(), c.line, c.what);
    }
}

TEST(MachineFileLimits, TooManyLinesAreRefused) {
    json machine = SmallMachineJson();
    machine["lines"] = json::array();
    // The loop includes 20000, so it makes 20001 lines, one more than allowed.
    for (int i = 0; i <= 20000; ++i) machine["lines"].push_back({{"order", i}});
    ExpectRefused(machine.dump(), "small.json: /lines: expected at most 20000 entries, got 20001", "20001 lines");
}

// A case given as finished text, because several of these cannot be made by editing a parsed
// machine: the text does not parse, or it holds bytes the library would refuse to dump. The text
// is an owned string since most are put together at run time.
struct BadText {
    const char* what;
    std::string text;
    const char* line;
};

TEST(MachineFileLimits, FaultsOfTheJsonLibraryAreOneLine) {
    // The error is expected at column 33, the first bracket past the limit of 32. Reading has to
    // stop there; a parser that followed all 200,000 levels by recursion could run out of stack.
    const std::string deep(200000, '[');
    json withHugeValue = SmallMachineJson();
    // One MiB of text where a number belongs. The error has to quote only the start of it to stay
    // within the line limit.
    withHugeValue["config"]["rows"] = std::string(1 << 20, 'x');
    json withStrangeKey = SmallMachineJson();
    // A line break inside a key would split the error in two, since keys become part of the JSON
    // path. The expected path shows a question mark in its place, whereas a quoted value, as in
    // the next machine, shows it escaped as a backslash and an n.
    withStrangeKey["config"][std::string("a\nkey") + std::string(5000, 'k')] = 1;
    json withStrangeName = SmallMachineJson();
    withStrangeName["reels"][0][0] = "line one\nline two" + std::string(5000, 'n');
    std::string nested = SmallMachineJson().dump();
    // The last character of the dump is the closing brace, so the new key goes in just before it.
    // The 40 lists inside the outer object exceed the 32 levels. The expected line gives no
    // column, because that depends on the length of the fixture.
    nested.insert(nested.size() - 1, ",\"extra\":" + std::string(40, '[') + std::string(40, ']'));

    // The columns point at where reading stopped: 21e384 has six characters and the error is at
    // 1:6, its last one. The byte 0xff is the 11th of its text. The largest file is 16 << 20, or
    // 16777216 bytes, so one space more is refused for its size before its content matters.
    const BadText cases[] = {
        {"a number beyond a double", "21e384", "small.json:1:6: not valid JSON: number overflow parsing '21e384'"},
        {"a number beyond a double in a key", R"({"name": "x", "config": {"rows": -1e400}})",
         "small.json:1:39: not valid JSON: number overflow parsing '-1e400'"},
        {"200,000 nested lists", deep, "small.json:1:33: expected JSON nested at most 32 levels deep"},
        {"nesting deeper than the limit inside a file", nested, "expected JSON nested at most 32 levels deep"},
        {"a huge value of the wrong type", withHugeValue.dump(),
         "/config/rows: expected a whole number from 1 to 16, got \"xxxx"},
        {"a key with a line break", withStrangeKey.dump(), "/config/a?keykkk"},
        {"a symbol name with a line break", withStrangeName.dump(),
         "/reels/0/0: expected the name of a symbol in /symbols, got \"line one\\nline two"},
        {"bytes that are not UTF-8", "{\"name\": \"\xff\"}", "small.json:1:11: not valid JSON: "},
        {"a machine file beyond the largest", std::string((16 << 20) + 1, ' '),
         "small.json: expected a machine file of at most 16 MiB, got 16777217 bytes"},
    };
    for (const BadText& c : cases) ExpectRefused(c.text, c.line, c.what);
}

// Inputs that crashed, hung or were let through before, kept as files; the
// loader's fuzz target (fuzz/run.sh) is seeded with them too.
TEST(MachineFileLimits, EveryRegressionFileIsRefused) {
    // Counted because an empty folder would skip the loop and pass; the check after the loop asks
    // for at least 8 files.
    std::size_t files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(TeskTest::RepoFile("tests/fixtures/fuzz_regressions"))) {
        ++files;
        Platform::Runtime runtime(1);
        const MachineLoad load = MachineLoader::LoadFile(entry.path(), runtime.world);
        EXPECT_FALSE(load) << entry.path();
        // Exactly one line is required here, unlike in the tables above, so the checks below cover
        // all that was reported for the file.
        ASSERT_EQ(load.errors.size(), 1u) << entry.path();
        const std::string& line = load.errors.front();
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the line begins with the path and a colon.
        EXPECT_EQ(line.rfind(entry.path().string() + ":", 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_LE(line.size(), kLongestLine) << line;
    }
    EXPECT_GE(files, 8u);
}

TEST(MachineFileLimits, WhatIsNotAMachineFileIsNamed) {
    Platform::Runtime runtime(1);
    // The folder has a name ending in .json, so its name alone does not tell it from a machine
    // file.
    const std::filesystem::path folder = TeskTest::ScratchDir("a_folder.json");
    MachineLoad load = MachineLoader::LoadFile(folder, runtime.world);
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_EQ(load.errors[0], folder.string() + ": is a folder; expected a machine file");

    // An endless device is read up to the limit, not for ever.
    load = MachineLoader::LoadFile("/dev/zero", runtime.world);
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_NE(load.errors[0].find("/dev/zero: expected a machine file of at most 16 MiB"), std::string::npos)
        << load.errors[0];
}

// The limits themselves are accepted, and such a machine plays cleanly.
TEST(MachineFileLimits, ValuesAtTheLimitsLoad) {
    // The counterpart of the tables above: each edit puts values on a limit rather than past it,
    // so a check that is too strict by one step fails here.
    const std::function<void(json&)> accepted[] = {
        [](json& m) { m["config"]["magrinBottomRow"] = 23; },  // the overshoot of OutBack over 1.5 rows
        [](json& m) {
            // The margin has to cover the overshoot of every mode, so all three need an easing
            // without any before 0 is enough.
            m["config"]["magrinBottomRow"] = 0;
            for (const char* mode : {"default", "freeSpin", "bonus"}) m["modes"][mode]["reelStopEase"] = "Linear";
        },
        [](json& m) {
            // The largest grid in all directions at once. The strips have to be rebuilt with it,
            // since their number must equal reelLength and their length symbolsPerReel.
            m["config"]["rows"] = 16;
            m["config"]["hiddenTopRows"] = 16;
            m["config"]["hiddenBottomRows"] = 16;
            m["config"]["reelLength"] = 16;
            m["config"]["symbolsPerReel"] = 1000;
            m["reels"] = json::array();
            for (int r = 0; r < 16; ++r) m["reels"].push_back(json::array());
            for (auto& strip : m["reels"]) strip.insert(strip.end(), 1000, "A");
            // The line starts on row 15, goes up 15 to row 0 and back down to row 15, the longest
            // steps 16 rows allow. The two orders differ by 2000000000, which still fits a 32-bit
            // int; that is what the limit on orders is for.
            m["lines"] = {{{"order", -1000000000}, {"row", 15}, {"path", "-15,15"}, {"loopMode", "PingPong"}},
                          {{"order", 1000000000}}};
        },
        [](json& m) {
            json& mode = m["modes"]["default"];
            mode["autoStopTime"] = 60;
            mode["reelStopTime"] = 60;
            mode["reelMaxSpeed"] = 100000;
            // The lowest 32-bit value. The suffix makes the literal 64 bits wide, as 2147483648
            // does not fit an int before the sign is applied.
            m["config"]["advanced"]["initialReelPosition"] = -2147483648ll;
            m["symbols"][0]["pays"] = "1000000";
            m["symbols"][0]["frequency"] = 1000000;
        },
    };
    for (const auto& change : accepted) {
        json machine = SmallMachineJson();
        change(machine);
        Platform::Runtime runtime(1);
        const MachineLoad load = Load(machine.dump(), runtime);
        EXPECT_TRUE(load) << (load.errors.empty() ? "" : load.errors.front());
    }
}

// Machines at the edges of what is accepted play rounds that rest cleanly.
TEST(MachineFileLimits, MachinesAtTheEdgesPlayCleanly) {
    // `dt` is the length in seconds of the frames the harness plays, chosen for each case so that
    // the critical moment is either jumped over or sampled closely.
    struct Edge {
        const char* what;
        std::function<void(json&)> change;
        double dt;
    };
    const Edge edges[] = {
        {"the shortest times",
         [](json& m) {
             for (const char* key : {"default", "freeSpin", "bonus"}) {
                 json& mode = m["modes"][key];
                 // 0.0001 s is far less than a frame of 1/60 s, so a stop begins and ends between
                 // two frames. These two times must be above 0, while the delays and the
                 // acceleration time below may be 0.
                 mode["autoStopTime"] = 0.0001;
                 mode["reelStopTime"] = 0.0001;
                 mode["spinStartDelay"] = 0;
                 mode["spinStopDelay"] = 0;
                 mode["reelAccelerateTime"] = 0;
             }
         },
         1.0 / 60.0},
        // OutBack over up to 3.5 rows dips 53 units below the last row;
        // small frames sample the dip near its deepest point.
        {"the deepest overshoot with no hidden row below",
         [](json& m) {
             // 3 is the longest stop on 3 visible rows. Without a hidden row, the margin of 53 is
             // all there is below the last row, and it equals the overshoot with nothing to spare.
             for (const char* key : {"default", "freeSpin", "bonus"}) m["modes"][key]["reelStopDistance"] = 3;
             m["config"]["hiddenBottomRows"] = 0;
             m["config"]["magrinBottomRow"] = 53;
         },
         1.0 / 1000.0},
    };
    for (const Edge& edge : edges) {
        json machine = SmallMachineJson();
        edge.change(machine);
        TeskTest::MachineHarness h(3, edge.dt);
        ASSERT_TRUE(h.LoadText(machine.dump())) << edge.what;
        // The rounds are played on one machine, so a fault that a round leaves behind can show in
        // a later one.
        for (int round = 0; round < 5; ++round) {
            ASSERT_TRUE(h.AdvanceRound()) << edge.what;
            const auto faults = h.RestFaults();
            // The message is put together only when the check fails, so the first fault is read
            // only when there is one.
            EXPECT_TRUE(faults.empty()) << edge.what << ", round " << round << ": " << faults.front();
        }
    }
}

}  // namespace
