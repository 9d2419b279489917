/*
 * Checks that a machine description in JSON becomes a complete machine, and that a faulty one
 * gives readable errors and builds nothing. A small valid machine is the base: one test loads it
 * as it is, and the fault test damages a fresh copy for each case and looks for the expected text
 * among the errors. The last two tests cover text that is not JSON and a file that can't be read.
 * Loads go into the world of a runtime created by the test, which has to outlive the loaded
 * machine.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/runtime.h"
#include "engine/data/machine_loader.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/reels/row.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol_manager.h"

using namespace RavvelFramework;
using nlohmann::json;

namespace {

// A small valid machine: 3 reels x 2 rows, strips of 6.
json SmallMachine() {
    // The numbers depend on one another: 2 visible rows and 1 hidden row at each end make 4 total
    // rows, and the strips have the 6 symbols that `symbolsPerReel` asks for. The third line
    // starts on row 0, steps to row 1 and back, so it stays inside the visible rows. The fault
    // cases address entries by index, so a new order here changes what they damage.
    return json::parse(R"({
      "name": "Small",
      "config": {"reelLength": 3, "rows": 2, "hiddenTopRows": 1, "hiddenBottomRows": 1, "symbolsPerReel": 6},
      "skin": {"defaultSymbol": "A"},
      "symbols": [
        {"name": "A", "sprite": "a", "pays": "0,0,5"},
        {"name": "B", "sprite": "b", "pays": "0,2,10"},
        {"name": "W", "sprite": "w", "pays": "0,0,50", "matchType": "Wild"},
        {"name": "S", "sprite": "s", "pays": "0,1,5", "matchType": "Scatter"}
      ],
      "reels": [["A","B","W","S","A","B"], ["B","A","S","W","B","A"], ["A","A","B","B","W","S"]],
      "lines": [{"order": 0, "row": 0}, {"order": 1, "row": 1}, {"order": 2, "row": 0, "path": "1,-1"}],
      "modes": {"default": {}, "freeSpin": {"costPerLine": 0, "symbolSwaps": [{"from": "A", "to": "W"}]}, "bonus": {}}
    })");
}

// Members are destroyed in reverse order, so `load` goes before the runtime whose world holds the
// machine.
struct Loaded {
    Platform::Runtime runtime{1};
    MachineLoad load;
    explicit Loaded(const json& machine) {
        load = MachineLoader::LoadText(machine.dump(), "small.json", runtime.world);
    }
};

TEST(MachineLoader, BuildsTheHierarchyAndValidates) {
    Loaded loaded(SmallMachine());
    ASSERT_TRUE(loaded.load) << (loaded.load.errors.empty() ? "" : loaded.load.errors.front());
    Ravvel& machine = *loaded.load.machine;
    EXPECT_EQ(machine.gameObject().name(), "Small");
    ASSERT_EQ(machine.reels.size(), 3u);
    EXPECT_EQ(machine.symbolManager->symbols.size(), 4u);
    EXPECT_EQ(machine.symbolManager->GetSymbol("W")->matchType, MatchType::Wild);
    EXPECT_EQ(machine.lineManager->lines.size(), 3u);
    EXPECT_EQ(machine.modes.freeSpinMode.symbolSwaps.size(), 1u);
    EXPECT_TRUE(machine.isInitialized());  // autoActivate: initialised as it woke

    for (Reel* reel : machine.reels) {
        ASSERT_EQ(reel->holders.size(), 3u);  // total rows - 1
        // Bottom holder shows index 0, each one above the next index.
        EXPECT_EQ(reel->holders.back()->symbolIndex, 0);
        // With 3 holders the indices run 2, 1, 0 from front to back.
        EXPECT_EQ(reel->holders.front()->symbolIndex, 2);
    }
    // The strip reads upward: reel 0 shows W (index 2) on the top visible row and B (index 1) below it.
    EXPECT_EQ(machine.rows[1]->holders[0]->symbol()->name(), "W");
    // Row 0 is the hidden top row, which makes rows 1 and 2 the two visible ones.
    EXPECT_EQ(machine.rows[2]->holders[0]->symbol()->name(), "B");
}

// One way to damage the small machine: `change` edits the copy, `fragment` has to occur in one of
// the error lines, and `what` labels the case in failure output.
struct Fault {
    const char* what;
    std::function<void(json&)> change;
    const char* fragment;
};

TEST(MachineLoader, EveryFaultIsOneLineNamingFilePathAndExpectation) {
    // Several cases sit just past a limit. The second line starts on row 1, so a path of "1" leads
    // to row 2, where rows 0 and 1 are visible; a seventh symbol breaks the strip length of 6; a
    // stop distance of 3 exceeds the 2 visible rows.
    const Fault faults[] = {
        {"unknown symbol in a strip", [](json& m) { m["reels"][1][4] = "Q"; },
         "small.json: /reels/1/4: expected the name of a symbol"},
        {"unknown symbol in a swap", [](json& m) { m["modes"]["freeSpin"]["symbolSwaps"][0]["to"] = "X"; },
         "/modes/freeSpin/symbolSwaps/0/to: expected the name of a symbol"},
        {"strip shorter than total rows",
         [](json& m) {
             // Three symbols are fewer than the 4 total rows and also fewer than the 6 per reel;
             // the fragment asks for the complaint about the rows.
             m["reels"][0] = json::array({"A", "B", "A"});
         },
         "/reels/0: expected a strip of at least the total rows"},
        {"strip of the wrong length", [](json& m) { m["reels"][2].push_back("A"); }, "/reels/2: expected 6 symbols"},
        {"path that does not parse", [](json& m) { m["lines"][2]["path"] = "1,x"; },
         "/lines/2/path: expected comma-separated"},
        {"path leaving the rows", [](json& m) { m["lines"][1]["path"] = "1"; },
         "/lines/1: expected a path inside the 2 visible rows"},
        {"pays that do not parse", [](json& m) { m["symbols"][0]["pays"] = "0,,5"; },
         "/symbols/0/pays: expected comma-separated"},
        {"wrong type", [](json& m) { m["config"]["rows"] = "two"; },
         "/config/rows: expected a whole number from 1 to 16, got \"two\""},
        {"fraction for an integer", [](json& m) { m["config"]["rows"] = 2.5; },
         "/config/rows: expected a whole number"},
        {"unknown key", [](json& m) { m["config"]["autoStartRond"] = false; }, "/config/autoStartRond: unknown key"},
        {"unknown top-level key", [](json& m) { m["colour"] = 1; }, "small.json: /colour: unknown key"},
        {"missing required", [](json& m) { m.erase("lines"); }, "/lines: missing; this key is required"},
        {"missing symbol name", [](json& m) { m["symbols"][1].erase("name"); }, "/symbols/1/name: missing"},
        {"bad enumeration", [](json& m) { m["symbols"][0]["payType"] = "Coins"; },
         "/symbols/0/payType: expected one of Normal, FreesSpin, Bonus or Custom"},
        {"bad easing", [](json& m) { m["modes"]["default"]["reelStopEase"] = "OutBounceish"; },
         "/modes/default/reelStopEase: expected an easing name"},
        {"duplicate symbol", [](json& m) { m["symbols"][1]["name"] = "A"; },
         "/symbols/1/name: expected a name no other symbol has"},
        {"unknown default symbol", [](json& m) { m["skin"]["defaultSymbol"] = "Z"; },
         "/skin/defaultSymbol: expected the name"},
        {"too few strips", [](json& m) { m["reels"].erase(2); }, "/reels: expected 3 strips"},
        {"stop distance over the rows", [](json& m) { m["modes"]["bonus"]["reelStopDistance"] = 3; },
         "/modes/bonus/reelStopDistance: expected 1 to the visible row count"},
        {"quick stop in a one-reel mode",
         [](json& m) {
             // Both keys are set because the fault lies in their combination.
             m["modes"]["freeSpin"]["spinMode"] = "ManualStopOne";
             m["modes"]["freeSpin"]["quickStop"] = true;
         },
         "/modes/freeSpin/quickStop: expected false with \"ManualStopOne\", which stops one reel a press"},
        {"no hidden top row", [](json& m) { m["config"]["hiddenTopRows"] = 0; },
         "/config/hiddenTopRows: expected a whole number from 1 to 16, got 0"},
    };
    for (const Fault& fault : faults) {
        // A fresh machine per case keeps one fault from showing up in the next.
        json machine = SmallMachine();
        fault.change(machine);
        Loaded loaded(machine);
        EXPECT_FALSE(loaded.load) << fault.what;
        // A fault found after building had begun would leave objects behind, so this holds the
        // loader to checking first.
        EXPECT_EQ(loaded.runtime.world.objectCount(), 0u) << fault.what << ": nothing may be built";
        ASSERT_FALSE(loaded.load.errors.empty()) << fault.what;
        bool found = false;
        // One fault may cause further errors, so the fragment is looked for in the whole list,
        // while a line break is refused in each line.
        for (const std::string& line : loaded.load.errors) {
            EXPECT_EQ(line.find('\n'), std::string::npos);
            found |= line.find(fault.fragment) != std::string::npos;
        }
        EXPECT_TRUE(found) << fault.what << ": got " << loaded.load.errors.front();
    }
}

TEST(MachineLoader, SyntaxErrorsNameLineAndColumn) {
    Platform::Runtime runtime(1);
    // The stray word is on the third line of the text, hence the 3 in the expected prefix.
    const MachineLoad load = MachineLoader::LoadText("{\n  \"name\": \"x\",\n  oops\n}", "bad.json", runtime.world);
    ASSERT_EQ(load.errors.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix.
    EXPECT_EQ(load.errors[0].rfind("bad.json:3:", 0), 0u) << load.errors[0];
    EXPECT_NE(load.errors[0].find("not valid JSON"), std::string::npos);
}

TEST(MachineLoader, MissingFileIsOneLine) {
    Platform::Runtime runtime(1);
    const MachineLoad load = MachineLoader::LoadFile("/nonexistent/machine.json", runtime.world);
    // A file that can't be read must not cause a parse error on top of the read error.
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_NE(load.errors[0].find("/nonexistent/machine.json: cannot read"), std::string::npos);
}

}  // namespace
