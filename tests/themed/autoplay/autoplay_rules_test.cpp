#include "themed/autoplay/autoplay_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvala::Slot::AutoplayRound;
using Corvala::Slot::AutoplayRules;
using Corvala::Slot::AutoplaySettings;
using Corvala::Slot::AutoplayStop;
using Corvala::Slot::Describe;

// One round of a played-out session: the balance before the spin, what the
// spin costs (0 for a free spin) and what the round brought.
struct Spin {
    int cost = 20;
    int win = 0;
    bool feature = false;
    int freeSpinsOwed = 0;
};

struct Case {
    const char* name;
    AutoplaySettings settings;
    std::vector<Spin> spins;
    // Rounds played before the stop, the stop and the paid spins left.
    int played;
    AutoplayStop stop;
    int remaining;
};

// Plays `spins` from 1000 coins, each a spin of its cost and a round of its
// win as a single hit, until autoplay stops or the list ends.
void Play(AutoplayRules& rules, const std::vector<Spin>& spins, int& played) {
    int balance = 1000;
    for (const Spin& spin : spins) {
        if (!rules.NextSpin(balance, spin.cost, spin.cost == 0)) return;
        balance += spin.win - spin.cost;
        ++played;
        rules.RoundEnded({balance, spin.win, spin.win, spin.feature, spin.freeSpinsOwed});
        if (!rules.running()) return;
    }
}

AutoplaySettings With(int spins, int lossLimit) {
    AutoplaySettings s;
    s.spins = spins;
    s.lossLimit = lossLimit;
    return s;
}

TEST(AutoplayRules, StopsOnTheFirstReasonThatHolds) {
    const std::vector<Spin> losing(30, Spin{});
    AutoplaySettings anyWin = With(25, 1000);
    anyWin.stopOnAnyWin = true;
    AutoplaySettings bigWin = With(25, 1000);
    bigWin.stopOnWinTimes = 10;
    AutoplaySettings feature = With(25, 1000);
    feature.stopOnFeature = true;
    AutoplaySettings gain = With(25, 1000);
    gain.winLimit = 100;
    const Case cases[] = {
        {"the count runs out", With(10, 1000), losing, 10, AutoplayStop::Done, 0},
        // 20 a spin: two spins lose 40, a third would take the loss to 60, past 50.
        {"the next stake would pass the loss limit", With(25, 50), losing, 2, AutoplayStop::LossLimit, 23},
        {"the loss limit is reached exactly", With(25, 100), losing, 5, AutoplayStop::LossLimit, 20},
        {"any win", anyWin, {{}, {}, {20, 4}}, 3, AutoplayStop::AnyWin, 22},
        {"a win of 199 is below 10 x 20", bigWin, {{20, 199}, {20, 200}}, 2, AutoplayStop::BigWin, 23},
        {"a win of 199 stops nothing else", With(25, 1000), {{20, 199}, {20, 200}}, 2, AutoplayStop::None, 23},
        {"free spins or a bonus round", feature, {{}, {20, 0, true, 10}}, 2, AutoplayStop::Feature, 23},
        {"a feature leaves autoplay alone unless asked", With(25, 1000), {{20, 0, true}}, 1, AutoplayStop::None, 24},
        // Up 130 after the second round.
        {"the win limit", gain, {{20, 50}, {20, 120}}, 2, AutoplayStop::WinLimit, 23},
        // The last paid spin won free spins: they play on, cost nothing and count nothing.
        {"free spins owed outlast the count", With(1, 1000), {{20, 0, false, 2}, {0, 5, false, 1}, {0, 0, false, 0}}, 3,
         AutoplayStop::Done, 0},
        {"a spin the balance cannot pay", With(100, 50000), std::vector<Spin>(60, Spin{}), 50, AutoplayStop::NoCoins,
         50},
    };
    for (const Case& c : cases) {
        AutoplayRules rules;
        ASSERT_FALSE(rules.Start(c.settings, 1000, 20)) << c.name;
        int played = 0;
        Play(rules, c.spins, played);
        EXPECT_EQ(played, c.played) << c.name;
        EXPECT_EQ(rules.lastStop(), c.stop) << c.name;
        EXPECT_EQ(rules.running(), c.stop == AutoplayStop::None) << c.name;
        EXPECT_EQ(rules.remaining(), c.remaining) << c.name;
    }
}

// A start that could not play a single spin is refused with its reason.
TEST(AutoplayRules, RefusesAStartThatCouldNotSpin) {
    struct Case {
        int lossLimit, balance, cost;
        const char* line;
    };
    const Case cases[] = {
        {0, 1000, 20, "Set a loss limit to start autoplay"},
        {50, 1000, 200, "A loss limit below one 200 spin stops autoplay at once"},
        {500, 150, 200, "Not enough coins for a 200 spin"},
    };
    for (const Case& c : cases) {
        AutoplayRules rules;
        const auto refused = rules.Start(With(25, c.lossLimit), c.balance, c.cost);
        ASSERT_TRUE(refused) << c.line;
        EXPECT_EQ(*refused, c.line);
        EXPECT_FALSE(rules.running());
        EXPECT_FALSE(rules.NextSpin(c.balance, c.cost, false));
    }
    // A limit of one stake, a balance of one stake: one spin.
    AutoplayRules rules;
    ASSERT_FALSE(rules.Start(With(25, 50), 50, 50));
    EXPECT_TRUE(rules.NextSpin(50, 50, false));
}

TEST(AutoplayRules, LimitsCountFromTheBalanceAtTheStart) {
    // A bonus round or a reward between rounds moves the balance: the check before the next spin sees it.
    AutoplaySettings s = With(25, 100);
    s.winLimit = 500;
    AutoplayRules rules;
    ASSERT_FALSE(rules.Start(s, 5000, 20));
    EXPECT_TRUE(rules.NextSpin(5000, 20, false));
    EXPECT_FALSE(rules.NextSpin(5520, 20, false));
    EXPECT_EQ(rules.lastStop(), AutoplayStop::WinLimit);
    // Started again from a balance that once would have passed the limit.
    ASSERT_FALSE(rules.Start(s, 5520, 20));
    EXPECT_TRUE(rules.NextSpin(5520, 20, false));
    EXPECT_EQ(rules.remaining(), 24);
}

TEST(AutoplayRules, OutsideStopsEndOnlyARunningAutoplay) {
    const AutoplayStop outside[] = {AutoplayStop::Press, AutoplayStop::LevelUp, AutoplayStop::Left,
                                    AutoplayStop::BetRaised};
    for (AutoplayStop why : outside) {
        AutoplayRules rules;
        rules.Stop(why);
        EXPECT_EQ(rules.lastStop(), AutoplayStop::None) << Describe(why).name << " before a start";
        ASSERT_FALSE(rules.Start(With(10, 50), 1000, 20));
        ASSERT_TRUE(rules.NextSpin(1000, 20, false));
        rules.Stop(why);
        EXPECT_FALSE(rules.running());
        EXPECT_EQ(rules.lastStop(), why) << Describe(why).name;
        EXPECT_FALSE(rules.NextSpin(980, 20, false));
        // A later reason does not write over the one that stopped it.
        rules.Stop(AutoplayStop::Done);
        EXPECT_EQ(rules.lastStop(), why);
    }
}

TEST(AutoplayRules, EveryStopHasItsRowAndTheLinesSayWhy) {
    for (std::size_t i = 0; i < std::size(Corvala::Slot::kAutoplayStops); ++i) {
        const auto& row = Corvala::Slot::kAutoplayStops[i];
        EXPECT_EQ(static_cast<std::size_t>(row.id), i) << row.name;
        EXPECT_FALSE(row.name.empty());
    }
    EXPECT_EQ(Describe(AutoplayStop::NoCoins).line, "Autoplay stopped: not enough coins for the next spin");
    EXPECT_EQ(Describe(AutoplayStop::LossLimit).line, "Autoplay stopped: the loss limit is reached");
}

TEST(AutoplaySettingsText, ReadsBackWhatIsWrittenAndRefusesTheRest) {
    AutoplaySettings s;
    s.spins = 100;
    s.stopOnAnyWin = true;
    s.stopOnWinTimes = 25;
    s.lossLimit = 500;
    s.winLimit = 10000;
    EXPECT_EQ(Corvala::Slot::WriteAutoplaySettings(s), "100,1,25,0,500,10000");
    EXPECT_EQ(Corvala::Slot::ReadAutoplaySettings("100,1,25,0,500,10000"), s);
    const char* refused[] = {"",          "25,0,0,0,500",     "25,0,0,0,500,0,0", "25,2,0,0,500,0", "26,0,0,0,500,0",
                             "25,0,11,0,500,0", "25,0,0,0,499,0", "25,0,0,0,-500,0", "25, 0,0,0,500,0",
                             "25,0,0,0,500,x", "25,,0,0,500,0", "25,0,0,0,99999999999999999999,0"};
    for (const char* text : refused) EXPECT_FALSE(Corvala::Slot::ReadAutoplaySettings(text)) << '"' << text << '"';
}

}  // namespace
