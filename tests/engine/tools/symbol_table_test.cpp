#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/generator/text_columns.h"
#include "engine/tools/rtp_command.h"
#include "engine/tools/simulate_command.h"
#include "harness/machine_harness.h"
#include "fixtures/small_machine.h"

namespace {

namespace Tools = RavvelFramework::Tools;
using RavvelFramework::CharacterCount;

// The small machine with symbol names of several bytes a character.
std::string Utf8Machine() {
    const std::vector<std::pair<std::string, std::string>> names = {{"A", "Äpfel"}, {"B", "桜"}, {"W", "Wild★"}};
    std::string text = TestSupport::SmallMachineJson().dump();
    for (const auto& [from, to] : names) {
        for (std::size_t at = 0; (at = text.find("\"" + from + "\"", at)) != std::string::npos; at += to.size() + 2)
            text.replace(at, from.size() + 2, "\"" + to + "\"");
    }
    const auto file = TeskTest::ScratchDir("symbol_table") / "utf8.json";
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The character (not byte) at which `part` starts in `row`.
std::size_t CharacterAt(const std::string& row, std::size_t byte) { return CharacterCount(row.substr(0, byte)); }

TEST(SymbolTable, ColumnsLineUpByCharactersNotBytes) {
    EXPECT_EQ(CharacterCount("Äpfel 桜 ★"), 9u);
    EXPECT_EQ(RavvelFramework::PadRight("桜", 3), "桜  ");
    EXPECT_EQ(RavvelFramework::PadRight("Äpfel", 3), "Äpfel");

    const std::string machine = Utf8Machine();
    Tools::SimulateOptions simulate;
    simulate.file = machine;
    simulate.spins = 20000;
    simulate.seed = 5;
    std::ostringstream report, err;
    ASSERT_EQ(Tools::SimulateMachine(simulate, report, err), 0) << err.str();
    // Rows of the simulator's table: the share of the income starts after
    // the name column of 20 characters and a space.
    int rows = 0;
    bool table = false;
    for (const std::string& row : Lines(report.str())) {
        if (row.rfind("[Symbol]", 0) == 0) table = true;
        if (!table || row.empty() || row[0] == '[' || row.find('%') == std::string::npos) continue;
        ++rows;
        EXPECT_EQ(CharacterAt(row, row.find_first_not_of(' ', row.find(' '))), 21u) << row;
    }
    EXPECT_EQ(rows, 5);

    Tools::RtpOptions rtp;
    rtp.file = machine;
    std::ostringstream counted;
    ASSERT_EQ(Tools::PrintRtp(rtp, counted, err), 0) << err.str();
    // Rows of the share table: the name in 12 characters after two spaces,
    // then the share right-aligned in 8 with its percent sign.
    rows = 0;
    table = false;
    for (const std::string& row : Lines(counted.str())) {
        if (row.rfind("Default mode, share of coins", 0) == 0) {
            table = true;
            continue;
        }
        if (!table) continue;
        if (row.empty()) break;
        ++rows;
        EXPECT_EQ(CharacterAt(row, row.find('%')), 22u) << row;
    }
    EXPECT_GE(rows, 3);
}

}  // namespace
