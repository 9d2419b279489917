/*
 * Checks the machine checker from both sides: what it reports for a valid machine and what it
 * reports for a faulty one. A valid file gives status 0 and a one-line summary on the output
 * stream; a faulty one gives status 1 and its faults on the error stream. The summary text is also
 * tested alone, on machines loaded from edited JSON.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/tools/check_command.h"
#include "harness/machine_harness.h"
#include "fixtures/machines.h"

namespace {

namespace Tools = RavvelFramework::Tools;

TEST(CheckCommand, EveryShippedMachineIsValid) {
    for (const char* file : {"data/machines/tesk.json", "data/machines/bonus.json", "data/machines/ways.json"}) {
        SCOPED_TRACE(file);
        std::ostringstream out, err;
        EXPECT_EQ(Tools::CheckMachine(TeskTest::RepoFile(file).string(), out, err), 0) << err.str();
        const std::string summary = out.str();
        EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 1) << summary;
        EXPECT_TRUE(err.str().empty());
    }
}

TEST(CheckCommand, SummaryNamesShapeLinesSymbolsAndSwitches) {
    struct Case {
        std::function<void(nlohmann::json&)> change;
        std::string summary;
    };
    // The summary for the unedited test machine. Spin modes and config switches add text only when
    // they differ from it, and one changed spin mode makes the summary list all three.
    const std::string shape =
        "t.json: \"Test\" 5 reels x 3 rows (2 hidden above, 1 below), strips of 20, 5 lines, "
        "9 symbols (1 wild, 1 scatter), modes default/freeSpin/bonus";
    const Case cases[] = {
        {{}, shape},
        {[](nlohmann::json& m) { m["modes"]["bonus"]["spinMode"] = "ManualStopOne"; },
         shape + " (AutoStop/AutoStop/ManualStopOne)"},
        {[](nlohmann::json& m) {
             m["config"]["alternativeLineCheck"] = true;
             m["config"]["autoActivate"] = false;
             m["config"]["autoStartRound"] = false;
         },
         shape + ", alternative line check, activated by its caller, rounds started by its caller"},
    };
    for (const Case& c : cases) {
        TeskTest::MachineHarness h;
        ASSERT_TRUE(h.LoadText(TestSupport::TestMachineJson(c.change)));
        EXPECT_EQ(Tools::MachineSummary("t.json", h.machine()), c.summary);
    }
}

TEST(CheckCommand, FaultsGoToErrorsOneLineEach) {
    const std::filesystem::path file = TeskTest::ScratchDir("check_command") / "check_faults.json";
    {
        nlohmann::json machine = nlohmann::json::parse(TestSupport::TestMachineJson());
        // Two unrelated faults, a pay that is not a number and a negative frequency. Both must be
        // reported, so the check may not stop at the first.
        machine["symbols"][0]["pays"] = "1,x";
        machine["symbols"][3]["frequency"] = -1;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // CheckMachine reads it.
        std::ofstream(file) << machine.dump();
    }
    std::ostringstream out, err;
    EXPECT_EQ(Tools::CheckMachine(file.string(), out, err), 1);
    EXPECT_TRUE(out.str().empty());
    const std::string errors = err.str();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
    EXPECT_NE(errors.find("/symbols/3/frequency"), std::string::npos) << errors;
    EXPECT_NE(errors.find("/symbols/0/pays"), std::string::npos) << errors;
}

}  // namespace
