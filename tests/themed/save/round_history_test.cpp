/*
 * Checks that saved rounds and play figures survive being written and read back, and that damaged
 * text yields fault lines and not wrong values. The tests build a sample round, turn it into
 * stored text, edit that text and parse it again. Parsing returns the readable rounds together
 * with the faults, while the reads through a preference store write their fault to the log, which
 * a capture collects. Play figures follow the same pattern with a short comma-separated text.
 */
#include "themed/save/round_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "themed/save/play_figures.h"

namespace Corvala::Slot {
namespace {

// Only the balances depend on n, which makes them the mark that tells rounds apart: round 0 goes
// from 1000 to 970, the 40 staked less the 10 won. The grid has two rows of three, and cells are
// given as row then column.
RoundRecord SampleRound(int n) {
    RoundRecord round;
    round.time = "2026-12-25 12:00:00";
    round.mode = "default";
    round.bet = 2;
    round.lines = 20;
    round.stake = 40;
    round.grid = {{"Cherry", "Lemon", "Grape"}, {"Wild", "Bell", "Bar"}};
    round.wins = {{3, "Cherry", 3, 10, {{0, 0}, {1, 1}, {0, 2}}}, {0, "FreeSpin", 3, 0, {}}};
    round.freeSpinsWon = 10;
    round.before = 1000 + n;
    round.after = round.before - 40 + 10;
    return round;
}

// The stored text of one round after `edit` replaced `from` with `to` in it.
std::string Edited(const std::string& from, const std::string& to) {
    // Built from round 0, so edits can name its exact values, such as a balance after of 970. Only
    // the first match is replaced; a text that is not found fails the test and comes back
    // unchanged.
    std::string text = HistoryText({SampleRound(0)});
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(RoundHistory, RoundsRoundTripThroughTheStoredText) {
    // Two rounds with different balances, so that a swapped order would show up in the comparison
    // of the whole list.
    const std::vector<RoundRecord> rounds{SampleRound(1), SampleRound(2)};
    const HistoryRead read = ParseHistory(HistoryText(rounds), "k");
    EXPECT_TRUE(read.faults.empty());
    EXPECT_EQ(read.rounds, rounds);
    EXPECT_EQ(rounds[0].won(), 10);
}

TEST(RoundHistory, KeepsTheNewestFiftyRounds) {
    std::vector<RoundRecord> rounds;
    // Sixty rounds into a list of fifty drops the first ten, leaving rounds 11 to 60 and so
    // balances from 1011 to 1060.
    for (int n = 1; n <= 60; ++n) AppendRound(rounds, SampleRound(n));
    ASSERT_EQ(rounds.size(), kHistoryLength);
    EXPECT_EQ(rounds.front().before, 1011);
    EXPECT_EQ(rounds.back().before, 1060);

    // A longer stored list (an edit) reads as its newest fifty too.
    std::vector<RoundRecord> many(rounds);
    // Pushed straight into the vector, past the trimming in AppendRound, so sixty rounds go into
    // the text and the parser has to do the cutting.
    for (int n = 61; n <= 70; ++n) many.push_back(SampleRound(n));
    const HistoryRead read = ParseHistory(HistoryText(many), "k");
    ASSERT_EQ(read.rounds.size(), kHistoryLength);
    EXPECT_EQ(read.rounds.back().before, 1070);
}

// A damaged round is left out with one line naming the key, the round and the
// field; the rounds around it stay.
TEST(RoundHistory, DamagedRoundsAreLeftOutWithOneLineEach) {
    struct Case {
        const char* what;
        std::string from, to;
        const char* line;
    };
    // Most edits keep the text valid JSON, so that the fault lies in one field: "wins" becomes a
    // string while its old list moves to an unused key "x". A stake of 4000000000 is above the
    // signed 32-bit limit of 2147483647, and the cell [2,1] asks for a third row where there are
    // two.
    const Case cases[] = {
        {"a stake below 0", "\"stake\":40", "\"stake\":-40", "\"stake\": expected a whole number of 0 or more"},
        {"a stake in text", "\"stake\":40", "\"stake\":\"40\"", "\"stake\": expected a whole number"},
        {"a stake beyond 32 bits", "\"stake\":40", "\"stake\":4000000000", "\"stake\": expected"},
        {"no lines", "\"lines\":20", "\"lines\":0", "\"lines\": expected a whole number of 1 or more"},
        {"no balance after", ",\"after\":970", "", "\"after\": expected"},
        {"a broken time", "2026-12-25 12:00:00", "25/12/2026", "\"time\": expected a local time"},
        {"no mode", "\"mode\":\"default\"", "\"mode\":\"\"", "\"mode\": expected the name"},
        {"a ragged grid", "[\"Wild\",\"Bell\",\"Bar\"]", "[\"Wild\",\"Bell\"]", "\"grid\": expected rows"},
        {"a number in the grid", "\"Bell\"", "7", "\"grid\": expected rows"},
        {"an empty grid", "\"grid\":[[\"Cherry\",\"Lemon\",\"Grape\"],[\"Wild\",\"Bell\",\"Bar\"]]", "\"grid\":[]",
         "\"grid\": expected rows"},
        {"a win without chains", "\"chains\":3,\"coins\":10", "\"coins\":10", "(a fault in chains)"},
        {"a win of no symbol", "\"symbol\":\"Cherry\"", "\"symbol\":null", "(a fault in symbol)"},
        {"a win that is a number",
         "{\"line\":3,\"symbol\":\"Cherry\",\"chains\":3,\"coins\":10,\"cells\":[[0,0],[1,1],[0,2]]}", "5",
         "(a fault in an object)"},
        {"a cell off the grid", "[1,1]", "[2,1]", "(a fault in cells)"},
        {"a cell of one number", "[1,1]", "[1]", "(a fault in cells)"},
        {"wins that are no list", "\"wins\":[", "\"wins\":\"none\",\"x\":[", "\"wins\": expected a list"},
    };
    for (const Case& c : cases) {
        std::string one = Edited(c.from, c.to);
        // The damaged round between two sound ones.
        const std::string sound = RoundJson(SampleRound(5)).dump();
        // The first "[{" is the opening of the rounds list, as the wins list with the same two
        // characters lies inside a round.
        const std::size_t open = one.find("[{");
        ASSERT_NE(open, std::string::npos);
        one.insert(open + 1, sound + ",");
        // The text ends with the closing bracket of the rounds and the closing brace, so two
        // characters from the end is just inside the list. This needs "rounds" to stay the last
        // key written.
        one.insert(one.size() - 2, "," + sound);
        const HistoryRead read = ParseHistory(one, "game1_history_Tesk");
        EXPECT_EQ(read.rounds.size(), 2u) << c.what << ": " << one;
        ASSERT_EQ(read.faults.size(), 1u) << c.what;
        // Rounds are counted from 1 in the fault line, so the damaged one in the middle is round
        // 2.
        EXPECT_NE(read.faults[0].find("Saved history \"game1_history_Tesk\": round 2 left out, "), std::string::npos)
            << c.what << ": " << read.faults[0];
        EXPECT_NE(read.faults[0].find(c.line), std::string::npos) << c.what << ": " << read.faults[0];
    }
}

// Whatever an edit or a broken disk leaves, reading gives rounds or faults, never a crash
// (the sanitizer build checks the reads): every cut of a stored text, and each byte changed.
TEST(RoundHistory, EveryCutAndEveryChangedByteReadsWithoutHarm) {
    const std::string text = HistoryText({SampleRound(1), SampleRound(2)});
    // The loop stops before the full length, so each text lacks at least its closing brace; a cut
    // of 0 tries the empty text.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        const HistoryRead read = ParseHistory(text.substr(0, cut), "k");
        EXPECT_TRUE(read.rounds.empty()) << "a cut text is no JSON: " << cut;
        EXPECT_EQ(read.faults.size(), 1u) << cut;
    }
    for (std::size_t at = 0; at < text.size(); ++at)
        for (const char c : {'\0', '"', '9', '-', '[', '}', 'x'}) {
            // A fresh copy for each change, so that exactly one byte differs from the sound text.
            std::string changed = text;
            changed[at] = c;
            const HistoryRead read = ParseHistory(changed, "k");
            EXPECT_LE(read.rounds.size(), 2u);
            // Some changes leave valid JSON, such as a stake of 40 turned into 90, so only upper
            // limits can be checked here: two rounds, each read or left out, and room for one more
            // fault.
            EXPECT_LE(read.rounds.size() + read.faults.size(), 2u + 1u) << changed;
        }
}

// A value that is no history at all, or of another version, shows no rounds with one line.
TEST(RoundHistory, AValueThatIsNoHistoryGivesNoRounds) {
    struct Case {
        const char* text;
        const char* line;
    };
    // The version has to be a number and the rounds a list before the version is compared, so only
    // the last case, sound in shape, gets the line about versions.
    const Case cases[] = {
        {"", "is no history"},
        {"{\"v\":1,\"rounds\":[", "is no history"},
        {"[1,2,3]", "is no history"},
        {"{\"v\":1}", "is no history"},
        {"{\"v\":\"1\",\"rounds\":[]}", "is no history"},
        {"{\"v\":1,\"rounds\":{}}", "is no history"},
        {"{\"v\":2,\"rounds\":[]}", "has version 2, expected 1"},
    };
    for (const Case& c : cases) {
        const HistoryRead read = ParseHistory(c.text, "k");
        EXPECT_TRUE(read.rounds.empty()) << c.text;
        ASSERT_EQ(read.faults.size(), 1u) << c.text;
        EXPECT_NE(read.faults[0].find(c.line), std::string::npos) << c.text << ": " << read.faults[0];
    }
}

TEST(RoundHistory, EachMachineKeepsItsOwnKeyAndAKeyOfNoTextReadsAsNone) {
    auto store = Platform::PreferenceStore::OpenInMemory();
    StoreHistory(*store, "Tesk Classic", {SampleRound(1)});
    StoreHistory(*store, "Candy Land", {SampleRound(2), SampleRound(3)});
    EXPECT_TRUE(store->HasKey("game1_history_Tesk Classic"));
    EXPECT_EQ(StoredHistory(*store, "Tesk Classic").size(), 1u);
    EXPECT_EQ(StoredHistory(*store, "Candy Land").size(), 2u);
    EXPECT_TRUE(StoredHistory(*store, "Ocean").empty());

    // A number stored where text belongs is not the same as a missing key: both give no rounds,
    // but this one is also reported.
    store->SetInt("game1_history_Ocean", 7);
    // Started after the earlier reads, so the single line counted below can only come from the
    // read that follows.
    Platform::Log::Capture log;
    EXPECT_TRUE(StoredHistory(*store, "Ocean").empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("\"game1_history_Ocean\" is no history"), std::string::npos);
}

// AddWin adds to the winnings without counting a spin, so three rounds and one win give 3 spins
// and 0 + 65 + 12 + 300 = 377 won. The text starts with a version of 1 and cuts the seconds to
// tenths without rounding: 75.37 becomes 75.3.
TEST(PlayFigures, CountRoundsAndWinsAndRoundTrip) {
    PlayFigures f;
    f.AddRound(20, 0);
    f.AddRound(20, 65);
    f.AddRound(0, 12);
    f.AddWin(300);
    f.seconds = 75.37;
    EXPECT_EQ(f.spins, 3);
    EXPECT_EQ(f.staked, 40);
    EXPECT_EQ(f.won, 377);
    EXPECT_EQ(f.largest, 300);
    EXPECT_EQ(FiguresText(f), "1,3,40,377,300,75.3");
    const std::optional<PlayFigures> back = ParseFigures(FiguresText(f));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->won, 377);
    EXPECT_DOUBLE_EQ(back->seconds, 75.3);
    EXPECT_EQ(PlayedTime(75.3), "1:15");
    // 10862 seconds are 3 hours, 1 minute and 2 seconds; the minutes get a leading zero only when
    // hours stand before them.
    EXPECT_EQ(PlayedTime(3 * 3600 + 62), "3:01:02");
}

TEST(PlayFigures, DamagedFiguresReadAsZerosWithOneLine) {
    // The fields are version, spins, staked, won, largest and seconds. The text with a 5 is
    // refused because the largest win exceeds the 1 won in all, and the one ending in 1.25 because
    // seconds carry a single decimal.
    for (const char* text : {"", "2,1,1,1,1,1", "1,1,1,1,1", "1,1,-1,1,1,1", "1,1,1,1,5,1", "1,1,1,1,1,1.25",
                             "1,1,1,1,1,1,", "1,a,1,1,1,1", "1,1,1,1,1,99999999999999999999"}) {
        EXPECT_FALSE(ParseFigures(text)) << text;
        // A new store for each text, and the log capture begins after the write, so the one line
        // counted belongs to this read.
        auto store = Platform::PreferenceStore::OpenInMemory();
        store->SetString(TotalsKey(), text);
        Platform::Log::Capture log;
        EXPECT_EQ(StoredFigures(*store, TotalsKey()), PlayFigures{}) << text;
        EXPECT_EQ(log.Lines().size(), 1u) << text;
    }
}

TEST(PlayFigures, ANewRunStartsANewSessionAndKeepsTheTotals) {
    auto store = Platform::PreferenceStore::OpenInMemory();
    PlayFigures f;
    f.AddRound(20, 40);
    StoreFigures(*store, SessionKey(), f);
    StoreFigures(*store, TotalsKey(), f);
    StartSession(*store);
    // The keys are spelled out here, unlike in the writes above, so a changed key name, which
    // would lose players' saved figures, fails the test.
    EXPECT_FALSE(store->HasKey("game1_session"));
    EXPECT_EQ(StoredFigures(*store, "game1_totals"), f);
}

}  // namespace
}  // namespace Corvala::Slot
