/*
 * Checks the tools that design a machine: the JSON writer, the pay table cells, the strip
 * generator and the commands that print or rewrite a machine file. The shipped machine files serve
 * both as input and as the expected bytes, so a change in the writer's formatting shows up here as
 * well as in the files. Rewriting commands send their result to a scratch path, which is then
 * compared as text or as parsed JSON. The generator and cell tests build a small machine in memory
 * and change single fields of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/data/json_writer.h"
#include "engine/generator/strip_generation.h"
#include "engine/paytable/pay_table_cells.h"
#include "engine/symbols/symbol_manager.h"
#include "engine/data/machine_file.h"
#include "engine/tools/design_commands.h"
#include "engine/tools/machine_file_edit.h"
#include "harness/machine_harness.h"
#include "fixtures/small_machine.h"

using namespace RavvelFramework;
using TestSupport::SmallMachine;
using TestSupport::SmallMachineJson;

namespace {

// Binary mode keeps line ends untranslated, so comparing two results compares the exact bytes. A
// file that cannot be opened gives an empty string, which is why the tests assert a command's exit
// code before reading what it wrote.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path Scratch(const std::string& name) { return TeskTest::ScratchDir("design_commands") / name; }

const std::filesystem::path kMachines = std::filesystem::path(TESK_SOURCE_DIR) / "data" / "machines";

TEST(JsonWriter, ShippedMachinesRoundTripUnchanged) {
    for (const char* name : {"tesk.json", "bonus.json", "ways.json"}) {
        const std::string text = Read(kMachines / name);
        // ordered_json keeps the keys in file order; plain json would sort them and the text could
        // not match.
        EXPECT_EQ(Platform::WriteJson(nlohmann::ordered_json::parse(text)), text) << name;
    }
}

TEST(PayTableCells, CellsAndCaptions) {
    SmallMachine small;
    Symbol& symbol = *small.Symbol("N");
    struct Case {
        const char* pays;
        PayType type;
        int reels;
        std::vector<std::string> cells;
    };
    // The amount at index i pays for i + 1 symbols, and zero amounts give no cell: "0,0,5,20,100"
    // becomes 3→5, 4→20, 5→100. Amounts for chains longer than the reel count are dropped, so the
    // sixth amount vanishes on five reels and only the 3 remains on three. The other pay types
    // show a caption in place of numbers.
    const Case cases[] = {
        {"0,0,5,20,100", PayType::Normal, 5, {"3", "5", "4", "20", "5", "100"}},
        {"0,0,5,20,100,500", PayType::Normal, 5, {"3", "5", "4", "20", "5", "100"}},
        {"0,0,5,20,100", PayType::Normal, 3, {"3", "5"}},
        {"0,0,0,0,0", PayType::Normal, 5, {}},
        {"0,0,10", PayType::FreesSpin, 5, {"Free Spin"}},
        {"0,0,1", PayType::Bonus, 5, {"Bonus"}},
        {"0,0,1", PayType::Custom, 5, {"Custom"}},
    };
    for (const Case& c : cases) {
        // One symbol serves all cases, so both fields are set and validated again before its cells
        // are read.
        symbol._pays = c.pays;
        symbol.payType = c.type;
        symbol.Validate();
        EXPECT_EQ(PayTableCells(symbol, c.reels), c.cells) << c.pays;
    }
}

TEST(StripGeneration, GuaranteedCopiesFirstThenDraws) {
    auto machine = SmallMachineJson();
    machine["symbols"][1]["minCountPerReel"] = 2;  // B
    machine["symbols"][2]["minCountPerReel"] = 1;  // W
    SmallMachine small(machine);
    // Five strips of eight entries: B takes 0 and 1, W takes 2, and the remaining five are drawn,
    // so they are only checked to be filled.
    const auto strips = MakeNewReels(*small.machine->symbolManager, 5, 8);
    for (const auto& strip : strips) {
        EXPECT_EQ(strip[0], small.Symbol("B"));
        EXPECT_EQ(strip[1], small.Symbol("B"));
        EXPECT_EQ(strip[2], small.Symbol("W"));
        for (const Symbol* s : strip) EXPECT_NE(s, nullptr);
    }
    // A comes first in the symbol list and its nine copies use up all eight places, leaving none
    // for the minimums of B and W set above.
    machine["symbols"][0]["minCountPerReel"] = 9;  // more than the strip holds
    SmallMachine full(machine);
    for (const auto& strip : MakeNewReels(*full.machine->symbolManager, 2, 8))
        for (const Symbol* s : strip) EXPECT_EQ(s, full.Symbol("A"));
}

TEST(DesignCommands, GenerateChangesOnlyTheStripsAndRepeatsForASeed) {
    std::ostringstream out, err;
    const auto first = Scratch("g1.json"), second = Scratch("g2.json");
    ASSERT_EQ(Tools::GenerateStrips((kMachines / "tesk.json").string(), 9, first.string(), out, err), 0) << err.str();
    ASSERT_EQ(Tools::GenerateStrips((kMachines / "tesk.json").string(), 9, second.string(), out, err), 0);
    EXPECT_EQ(Read(first), Read(second));
    auto original = nlohmann::ordered_json::parse(Read(kMachines / "tesk.json"));
    auto generated = nlohmann::ordered_json::parse(Read(first));
    EXPECT_NE(original["reels"], generated["reels"]);
    // With the strips removed, the rest must match, key order included, since ordered_json
    // compares members in sequence.
    original.erase("reels");
    generated.erase("reels");
    EXPECT_EQ(original, generated);
}

TEST(DesignCommands, WaysLinesOfTheShippedWaysMachineAreTheGeneratedOnes) {
    std::ostringstream out, err;
    const auto written = Scratch("ways.json");
    ASSERT_EQ(Tools::WriteWaysLines((kMachines / "ways.json").string(), written.string(), out, err), 0) << err.str();
    EXPECT_EQ(Read(written), Read(kMachines / "ways.json"));
    // Three rows on five reels give 3^5 = 243 paths.
    EXPECT_NE(out.str().find("243 ways lines"), std::string::npos);
}

TEST(DesignCommands, PayTableOneSymbolALine) {
    std::ostringstream out, err;
    ASSERT_EQ(Tools::PrintPayTable((kMachines / "tesk.json").string(), out, err), 0);
    EXPECT_NE(out.str().find("Cherry: x3 5 x4 15 x5 40\n"), std::string::npos);
    EXPECT_NE(out.str().find("FreeSpin: Free Spin\n"), std::string::npos);
    std::ostringstream bad;
    EXPECT_EQ(Tools::PrintPayTable("/nonexistent.json", out, bad), 1);
    EXPECT_NE(bad.str().find("/nonexistent.json: cannot read"), std::string::npos);
}

// The commands that rewrite a machine file read it as the game does: a file
// past the limit (valid JSON with spaces after it) or an endless device is
// refused with one line, not read whole, and text that is not JSON is one
// line with its place.
TEST(DesignCommands, AMachineFileTheyCannotTakeIsOneLineAsTheGameWordsIt) {
    const auto large = Scratch("large.json");
    // Two bytes of JSON plus a full limit of spaces is two bytes too many. The temporary stream
    // closes at the end of the statement, so the file is complete before it is read.
    std::ofstream(large, std::ios::binary) << "{}" << std::string(MachineFileLimits::kFileBytes, ' ');
    const auto broken = Scratch("broken.json");
    // The stray brace is the eleventh character of the second line, hence 2:11 below.
    std::ofstream(broken, std::ios::binary) << "{\n  \"name\": }";
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {large, ": expected a machine file of at most 16 MiB, got a larger file\n"},
        {"/dev/zero", ": expected a machine file of at most 16 MiB, got a larger file\n"},
        {broken, ":2:11: not valid JSON: syntax error while parsing value - unexpected '}'; expected '[', '{', or "
                 "a literal\n"},
    };
    for (const auto& [file, line] : cases) {
        std::ostringstream err;
        EXPECT_FALSE(Tools::ReadMachineDocument(file, err)) << file;
        EXPECT_EQ(err.str(), file.string() + line);
    }
}

}  // namespace
