/*
 * Checks PayTablePages, which turns a loaded machine into pay table pages, each found by its
 * topic. Each test loads a machine into a MachineHarness, builds the pages and reads them through
 * Find. The first compares topics and wording for the shipped machine files, the second compares
 * the drawn paylines with the machine's own line objects, and the third hands over a second
 * machine as the custom round, whose prizes join the first machine's pages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/paytable/pay_table_pages.h"
#include "fixtures/machines.h"
#include "harness/machine_harness.h"

using namespace RavvelFramework;
using TeskTest::MachineHarness;

namespace {

// The first string names the round, the second is a line of text, and the third ends the sentence
// about the round's wins. These texts alone make no custom page: bonus.json and ways.json get them
// too and expect none.
const PayTableTexts kBonusRound{"Bonus Round", "One spin on the bonus machine", "× the stake"};

// Keeps the order of the pages, so comparing the result with a list checks their sequence as well
// as their presence.
std::vector<std::string> Topics(const std::vector<PayTablePage>& pages) {
    std::vector<std::string> topics;
    for (const PayTablePage& page : pages) topics.push_back(page.topic);
    return topics;
}

// Returns a pointer into the caller's vector, which must outlive it unchanged. A topic without a
// page gives null, so callers assert before reading.
const PayTablePage* Find(const std::vector<PayTablePage>& pages, const std::string& topic) {
    for (const PayTablePage& page : pages)
        if (page.topic == topic) return &page;
    return nullptr;
}

// Every shipped machine gets the pages of what it has, and each page says
// what its machine's data make of it.
TEST(PayTablePages, EachShippedMachineGetsThePagesOfWhatItHas) {
    struct Case {
        const char* file;
        // The full list in page order: a missing, extra or moved page fails the case, whereas the
        // texts below are only samples.
        std::vector<std::string> topics;
        // topic, a title or a line of text the page must hold
        std::vector<std::pair<std::string, std::string>> says;
    };
    const Case cases[] = {
        {"data/machines/tesk.json",
         {"pays", "lines", "wild", "scatter", "freeSpins", "custom"},
         {{"pays", "Line wins pay the amount shown times the line bet"},
          {"lines", "20 Paylines"},
          {"wild", "Wild stands in for every paying symbol on a line"},
          {"wild", "but not for Scatter, Free Spin and Bonus"},
          {"scatter", "3 anywhere: 1 × line bet"},
          {"scatter", "5 anywhere: 50 × line bet"},
          {"freeSpins", "3 or more Free Spin anywhere: 10 free spins"},
          {"freeSpins", "Free Spin symbols during free spins win more free spins"},
          {"freeSpins", "They play for free at the bet and lines that won them"},
          {"freeSpins", "During free spins every Bonus and Seven turns Wild"},
          {"custom", "Bonus Round"},
          {"custom", "3 or more Bonus anywhere open the Bonus Round"},
          {"custom", "One spin on the bonus machine"}}},
        {"data/machines/bonus.json",
         {"pays", "lines", "wild"},
         {{"lines", "1 Payline"}, {"wild", "Wild stands in for every paying symbol on a line"}}},
        {"data/machines/ways.json",
         {"pays", "lines", "wild", "scatter", "freeSpins"},
         {{"lines", "243 Ways"},
          {"scatter", "3 anywhere: 250 × line bet"},
          {"freeSpins", "3 or more Free Spin anywhere: 8 free spins"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MachineHarness harness;
        ASSERT_TRUE(harness.LoadFile(c.file));
        const std::vector<PayTablePage> pages = PayTablePages(harness.machine(), kBonusRound);
        EXPECT_EQ(Topics(pages), c.topics);
        for (const auto& [topic, said] : c.says) {
            const PayTablePage* page = Find(pages, topic);
            ASSERT_NE(page, nullptr) << topic;
            // The whole string has to match, so a longer text that merely contains the expected
            // words does not count.
            const bool found = page->title == said ||
                               std::find(page->texts.begin(), page->texts.end(), said) != page->texts.end();
            EXPECT_TRUE(found) << topic << " page: \"" << said << "\" in " << ::testing::PrintToString(page->texts);
        }
    }
}

// The lines page draws each line where it pays, in its badges' colour, with its number.
TEST(PayTablePages, LinesAreDrawnAsTheyPayInTheirBadgesColours) {
    MachineHarness harness;
    ASSERT_TRUE(harness.LoadFile("data/machines/tesk.json"));
    const std::vector<PayTablePage> pages = PayTablePages(harness.machine());
    const PayTablePage* page = Find(pages, "lines");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->reels, 5);
    EXPECT_EQ(page->rows, 3);
    const auto& lines = harness.machine().lineManager->lines;
    // Fatal on a mismatch, because the loop indexes page->lines by the machine's own line count.
    ASSERT_EQ(page->lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(page->lines[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(page->lines[i].color, lines[i]->gradientColor()) << "line " << i + 1;
        for (int row : page->lines[i].rows) EXPECT_TRUE(row >= 0 && row < 3) << "line " << i + 1;
    }
    // Each number is the row on one reel, with row 0 at the top. Index 13 steps down 0, 1, 2 and
    // then goes on at 0 instead of leaving the three rows.
    EXPECT_EQ(page->lines[0].rows, (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(page->lines[3].rows, (std::vector<int>{0, 1, 2, 1, 0})) << "the V from the top";
    EXPECT_EQ(page->lines[13].rows, (std::vector<int>{0, 1, 2, 0, 1})) << "a looping path";
}

// The custom round's machine adds its prizes to the custom page; counts
// that pay differently are listed one by one.
TEST(PayTablePages, TheCustomPageShowsTheRoundsPrizesAndCountsThatDiffer) {
    MachineHarness main;
    // The numbers stand for 1 to 5 of S, so 3 win 5 free spins and both 4 and 5 win 8. The equal
    // tail must merge into "4 or more", while 3 keeps its own line.
    ASSERT_TRUE(main.LoadText(TestSupport::TestMachineJson([](nlohmann::json& m) {
        for (auto& s : m["symbols"])
            if (s["name"] == "S") s["pays"] = "0,0,5,8,8";
    })));
    MachineHarness round;
    ASSERT_TRUE(round.LoadFile("data/machines/bonus.json"));
    const std::vector<PayTablePage> pages = PayTablePages(main.machine(), kBonusRound, &round.machine());
    const PayTablePage* free = Find(pages, "freeSpins");
    ASSERT_NE(free, nullptr);
    EXPECT_NE(std::find(free->texts.begin(), free->texts.end(), "3 S anywhere: 5 free spins"), free->texts.end())
        << ::testing::PrintToString(free->texts);
    EXPECT_NE(std::find(free->texts.begin(), free->texts.end(), "4 or more S anywhere: 8 free spins"),
              free->texts.end());
    const PayTablePage* custom = Find(pages, "custom");
    ASSERT_NE(custom, nullptr);
    std::vector<std::string> pictures;
    for (const PayTableEntry& entry : custom->entries) pictures.push_back(entry.symbol->name());
    EXPECT_EQ(pictures, (std::vector<std::string>{"K", "Coin", "Gold", "Diamond", "Wild"}));
    // Diamond's cells alternate count and prize: 1 pays 3, 2 pay 8 and 3 pay 25.
    EXPECT_EQ(custom->entries[3].cells, (std::vector<std::string>{"1", "3", "2", "8", "3", "25"}));
    // The closing words are the third string of kBonusRound, and the sentence must be the page's
    // last text.
    EXPECT_EQ(custom->texts.back(), "Its wins pay the amount shown × the stake");
}

}  // namespace
