/*
 * Checks the hourly coin reward, from the countdown arithmetic alone up to the panel a player
 * presses. The panel tests build a Lobby at a fixed local time, put a PlayDate stamp in its
 * preferences where the case needs one, open the panel, and read texts, picture, balance and stamp
 * back. Two clocks matter: the local clock, moved by hand, decides how much of the hour has gone,
 * while the frames a test runs move the game clock that times the refresh. A stamp belongs in the
 * store before the panel opens, because opening reads it and may rewrite it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "themed/save/saved_state.h"
#include "themed/sounds/tesk_sounds.h"
#include "shell/hourly/hourly_free_credits.h"
#include "shell/hourly/hourly_panel.h"
#include "shell/coin_shop/coin_shop.h"
#include "shell/save/shell_saved_keys.h"
#include "shell_run.h"

namespace {

namespace Save = Corvala::Slot;

// Frames of a power-of-two length, so the game clock adds up exactly.
constexpr double kFrame = 1.0 / 16.0;
// Payments are checked under the key the saved state itself builds, so the tests follow the key if
// its form changes.
const std::string kBalanceKey = Save::ProgressKey(Save::kSaveId, Save::SavedKeys::Balance);

// The parse result is dereferenced unchecked, so the text must be a valid YYYY-MM-DD HH:MM:SS
// time.
std::time_t At(const char* text) { return *ParsePlayDate(text); }
// An hour before this formats as 2026-06-10 11:00:00, which the first-launch test compares letter
// for letter.
const std::time_t kNow = At("2026-06-10 12:00:00");

// A lobby with its balance text and the hourly panel, the clock at kNow.
struct Lobby {
    // Declared before root, which refers to an object inside this runtime's world; members are
    // initialised in this order.
    Platform::Runtime runtime{1};
    Platform::SceneObject& root = runtime.world.CreateObject("Lobby");
    // Stays null until Open() or a test stores the panel it built, so it can be used only after
    // that.
    hourlyFreeCredits* hourly = nullptr;

    Lobby() {
        runtime.localClock.Set(kNow);
        // As the real lobby leaves it: a balance is stored before the panel pays (none would be a first run's 1000).
        runtime.prefs->SetInt(kBalanceKey, 0);
        // Text() finds the read-out by this name. It stays empty until a payment is attempted,
        // which is why the waiting cases expect an empty text rather than 250.
        Platform::SceneObject& balance = runtime.world.CreateObject("Text Balance", &root.transform());
        balance.AddComponent<Platform::Text>();
        balance.AddComponent<RefreshBalance>();
    }
    // The stamp `seconds` before now (negative: ahead of it).
    Lobby& Stamped(long long seconds) {
        // Stamped(60) stores 11:59:00 and Stamped(-7200) stores 14:00:00, both on the day of kNow.
        runtime.prefs->SetString("PlayDate", FormatPlayDate(kNow - seconds));
        return *this;
    }
    // Builds the panel without naming a shop to pay through. The single frame runs before a test
    // looks at the panel, and it counts towards the refresh interval.
    Lobby& Open() {
        hourly = &BuildHourlyPanel(runtime.world, root.transform(), {300.f, 200.f});
        Frames(1);
        return *this;
    }
    // Sixteen frames make one second of game time at time scale 1, so 120 frames are 7.5 seconds.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(kFrame);
    }
    // The object must exist and carry a Text; neither lookup is checked.
    std::string Text(const char* name) const { return runtime.world.Find(name)->GetComponent<Platform::Text>()->text; }
    std::string Shown() const { return Text("Text Hourly Title") + " / " + Text("Text Hourly Time"); }
    std::string Picture() const { return runtime.world.Find("Button Hourly")->GetComponent<Platform::Image>()->sprite; }
    // Reads the stored coins, which can run ahead of the read-out while coins are still flying.
    int Balance() const { return runtime.prefs->GetInt(kBalanceKey, 0); }
    std::string Stamp() const { return runtime.prefs->GetString("PlayDate", ""); }
    void Press() { runtime.world.Find("Button Hourly")->GetComponent<Platform::Button>()->Click(); }
};

// The minutes left are 60 less the whole minutes gone: 59 s is no whole minute and leaves 60, 60 s
// leaves 59, and 3599 s is 59 whole minutes and leaves 1. A wait therefore still shows 1 in its
// last second, and 0 goes only with a ready reward.
TEST(HourlyTimer, IsReadyAfterAWholeHourHoweverLongAndCountsDownTheMinutes) {
    struct Case {
        long long elapsed;
        // First whether the reward is ready, then the minutes still to wait.
        HourlyTimer expected;
    };
    const Case cases[] = {
        {0, {false, 60}},
        {59, {false, 60}},
        {60, {false, 59}},
        {15 * 60, {false, 45}},
        {3599, {false, 1}},
        {3600, {true, 0}},
        {24 * 3600 + 30 * 60, {true, 0}},  // a day and a half hour away is still ready
        {25 * 3600, {true, 0}},
        {400LL * 24 * 3600, {true, 0}},
        {-7200, {false, 60}},  // a stamp ahead of the clock counts as just now
        {LLONG_MIN / 2, {false, 60}},
    };
    for (const Case& c : cases) EXPECT_EQ(HourlyTimerAfter(c.elapsed), c.expected) << c.elapsed << " s";
}

TEST(HourlyPanel, ShowsAndPaysWhatTheStampAllows) {
    struct Case {
        const char* what;
        long long elapsed;
        std::string shown;
        // Doubles as the flag for a row that pays: any value but 0 selects the expectations for a
        // collected reward.
        int paid;
    };
    const Case cases[] = {
        {"a quarter hour", 15 * 60, "COLLECT IN / 45 Minutes", 0},
        {"a second short of the hour", 3599, "COLLECT IN / 1 Minutes", 0},
        {"the hour to the second", 3600, "COLLECT / 100 Coins", 100},
        {"a day and a half hour", 24 * 3600 + 30 * 60, "COLLECT / 100 Coins", 100},
        {"25 hours", 25 * 3600, "COLLECT / 100 Coins", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lobby lobby;
        // Replaces the 0 from the constructor, so a payment has to add to existing coins: 250
        // becomes 350.
        lobby.runtime.prefs->SetInt(kBalanceKey, 250);
        lobby.Stamped(c.elapsed).Open();
        EXPECT_EQ(lobby.Shown(), c.shown);
        EXPECT_EQ(lobby.Picture(), c.paid ? "hourly_gold" : "hourly_default");
        // Taken before the press, so a row that pays nothing can prove the press left the stamp
        // alone.
        const std::string stamp = lobby.Stamp();
        lobby.Press();
        // No frame has run since the press, so the coins must be stored at once and not when the
        // animation ends.
        EXPECT_EQ(lobby.Balance(), 250 + c.paid);
        // The coins fly to the read-out, which counts them in as they land.
        EXPECT_EQ(lobby.Text("Text Balance"), c.paid ? "250" : "") << "the coins are in the air";
        lobby.Frames(120);
        EXPECT_EQ(lobby.Text("Text Balance"), c.paid ? "350" : "") << "the lobby's balance text follows a payment";
        // A payment sets the stamp to now, not to the old stamp plus an hour, so 25 hours away
        // earn one reward and not 25.
        EXPECT_EQ(lobby.Stamp(), c.paid ? FormatPlayDate(kNow) : stamp);
        // A collection shows the new hour at once, the picture too.
        if (c.paid) {
            EXPECT_EQ(lobby.Shown(), "COLLECT IN / 60 Minutes");
        }
        if (c.paid) {
            EXPECT_EQ(lobby.Picture(), "hourly_default");
        }
    }
}

// No stamp is stored at all here, which differs from the empty one in the damaged cases: a missing
// stamp makes the reward ready, an empty one starts a full wait.
TEST(HourlyPanel, FirstLaunchStampsAnHourAgoSoTheFirstRewardIsReady) {
    Lobby lobby;
    lobby.Open();
    EXPECT_EQ(lobby.Stamp(), "2026-06-10 11:00:00");
    EXPECT_EQ(lobby.Shown(), "COLLECT / 100 Coins");
    // Starts after Open(), so the lines checked below come from the press.
    Platform::Log::Capture log;
    lobby.Press();
    EXPECT_EQ(lobby.Balance(), 100);
    EXPECT_TRUE(log.Contains("LastDay: 2026-06-10 11:00:00"));
    EXPECT_TRUE(log.Contains("CurrDay: 2026-06-10 12:00:00"));
    EXPECT_TRUE(log.Contains("New Reward!"));
    EXPECT_TRUE(log.Contains("Rewarded: 100"));
}

// A stamp one minute old is neither missing, damaged nor ahead of the clock. Rewriting it at start
// would begin the wait again on every launch.
TEST(HourlyPanel, AnExistingStampIsKeptAtStart) {
    Lobby lobby;
    lobby.Stamped(60).Open();
    EXPECT_EQ(lobby.Stamp(), "2026-06-10 11:59:00");
}

TEST(HourlyPanel, TwoPressesInTheSameSecondPayOnce) {
    Lobby lobby;
    lobby.Stamped(2 * 3600).Open();
    lobby.Press();
    // Created between the presses, so the first one's "New Reward!" cannot be mistaken for a
    // second payment.
    Platform::Log::Capture log;
    lobby.Press();
    EXPECT_EQ(lobby.Balance(), 100);
    EXPECT_FALSE(log.Contains("New Reward!"));
    EXPECT_TRUE(log.Contains("LastDay: 2026-06-10 12:00:00")) << "the second press still logs";
}

// The stamp reads 14:00 against a clock at 12:00. Left as it was, it would hold the reward back
// until 15:00.
TEST(HourlyPanel, AStampAheadOfTheClockRestartsTheHourFromNow) {
    Lobby lobby;
    Platform::Log::Capture log;
    lobby.Stamped(-2 * 3600).Open();
    EXPECT_EQ(lobby.Shown(), "COLLECT IN / 60 Minutes");
    EXPECT_EQ(lobby.Stamp(), FormatPlayDate(kNow)) << "not two hours more of waiting";
    EXPECT_TRUE(log.Contains("is ahead of the clock"));
    lobby.Press();
    EXPECT_EQ(lobby.Balance(), 0);
    // Moves the clock to 13:00, a full hour after the rewritten stamp but still before the 14:00
    // first stored.
    lobby.runtime.localClock.Advance(3600);
    lobby.Press();
    EXPECT_EQ(lobby.Balance(), 100) << "an hour after it was noticed";
}

// The values are an empty text, a word, a day that does not exist and a date in another order.
// Each one starts a full wait, so a damaged stamp cannot bring a reward forward.
TEST(HourlyPanel, ADamagedStampIsReplacedByNow) {
    for (const char* damaged : {"", "yesterday", "2026-02-30 10:00:00", "10/06/2026 11:00:00"}) {
        SCOPED_TRACE(damaged);
        Lobby lobby;
        // Has to exist before Open(), since the complaint is logged while the panel starts.
        Platform::Log::Capture log;
        lobby.runtime.prefs->SetString("PlayDate", damaged);
        lobby.Open();
        EXPECT_EQ(lobby.Shown(), "COLLECT IN / 60 Minutes");
        EXPECT_EQ(lobby.Stamp(), FormatPlayDate(kNow));
        EXPECT_TRUE(log.Contains("expected a local time as YYYY-MM-DD HH:MM:SS"));
        lobby.Press();
        EXPECT_EQ(lobby.Balance(), 0);
    }
}

TEST(HourlyPanel, RefreshesEveryThirtySecondsOfGameClock) {
    Lobby lobby;
    // 3555 seconds are 59 whole minutes, which leaves 1.
    lobby.Stamped(3600 - 45).Open();
    EXPECT_EQ(lobby.Shown(), "COLLECT IN / 1 Minutes");
    // Now 3615 seconds have passed and the reward is due, but the panel must keep its old text
    // until its next refresh.
    lobby.runtime.localClock.Advance(60);
    // Open() has already run one frame, so these 478 make 479, one short of the 480 in 30 seconds.
    lobby.Frames(30 * 16 - 2);  // the game clock at 29.9375 s
    EXPECT_EQ(lobby.Shown(), "COLLECT IN / 1 Minutes") << "not before its time";
    lobby.Frames(1);  // 30 s
    EXPECT_EQ(lobby.Shown(), "COLLECT / 100 Coins");
    EXPECT_EQ(lobby.Picture(), "hourly_gold");

    // The game clock stands still with the time scale at 0.
    lobby.runtime.prefs->SetString("PlayDate", FormatPlayDate(lobby.runtime.localClock.Now()));
    lobby.runtime.time.SetTimeScale(0.f);
    // These 960 frames add no game time, so the panel still offers the reward although the stamp
    // is now fresh.
    lobby.Frames(60 * 16);
    EXPECT_EQ(lobby.Shown(), "COLLECT / 100 Coins");
    lobby.runtime.time.SetTimeScale(1.f);
    lobby.Frames(30 * 16);
    EXPECT_EQ(lobby.Shown(), "COLLECT IN / 60 Minutes");
}

// No frame runs after the clock moves, so the new text must come from the press itself: 10 and 20
// minutes gone leave 30.
TEST(HourlyPanel, APressWhileWaitingBringsTheMinutesUpToDate) {
    Lobby lobby;
    lobby.Stamped(10 * 60).Open();
    lobby.runtime.localClock.Advance(20 * 60);
    lobby.Press();
    EXPECT_EQ(lobby.Shown(), "COLLECT IN / 30 Minutes");
    EXPECT_EQ(lobby.Balance(), 0);
}

// Only 30 coins fit below INT_MAX. Adding the full 100 would overflow the int, so the sum stops at
// the limit.
TEST(HourlyPanel, TheRewardSaturatesTheStoredBalance) {
    Lobby lobby;
    lobby.runtime.prefs->SetInt(kBalanceKey, INT_MAX - 30);
    lobby.Stamped(3600).Open();
    lobby.Press();
    EXPECT_EQ(lobby.Balance(), INT_MAX);
}

TEST(HourlyPanel, PaysThroughTheShopItIsGiven) {
    Lobby lobby;
    shop& payer = *lobby.runtime.world.CreateObject("Lobby Shop", &lobby.root.transform()).AddComponent<shop>();
    // Built directly because Open() has no way to pass a shop.
    lobby.hourly = &BuildHourlyPanel(lobby.runtime.world, lobby.root.transform(), {300.f, 200.f}, &payer);
    lobby.Frames(1);
    // The panel keeps the shop's object, not the component, so the shop is looked up there when it
    // pays.
    EXPECT_EQ(lobby.hourly->collect.Get(), &payer.gameObject());
    EXPECT_EQ(lobby.runtime.world.Find("Hourly Payer"), nullptr);
    lobby.Press();
    EXPECT_EQ(lobby.Balance(), 100);
}

TEST(HourlyPanel, WithNoShopToPayThroughTheRewardWaits) {
    Lobby lobby;
    lobby.Stamped(3600).Open();
    // The lobby root carries no shop, so the press finds a due reward and nothing to pay it with.
    // The stamp may move only together with a payment.
    lobby.hourly->collect = &lobby.root;
    Platform::Log::Capture log;
    lobby.Press();
    EXPECT_EQ(lobby.Balance(), 0);
    EXPECT_EQ(lobby.Stamp(), FormatPlayDate(kNow - 3600)) << "still to be collected";
    EXPECT_TRUE(log.Contains("no shop on the collect object"));
}

TEST(HourlyPanel, ACoinWriteThatFailsKeepsTheRewardToCollect) {
    Lobby lobby;
    const std::filesystem::path file = TestStoreFile();
    {
        // The store takes everything but a change of the balance.
        auto store = Platform::PreferenceStore::Open(file);
        store->SetInt(kBalanceKey, 500);
        RefuseWritesOf(file, kBalanceKey);
    }
    // Replaces the preferences the constructor filled, so the stamp must be written after this
    // line to be in the store the panel reads.
    lobby.runtime.OpenPrefs(file);
    lobby.Stamped(3600).Open();
    lobby.Press();
    EXPECT_EQ(lobby.Balance(), 500);
    EXPECT_EQ(lobby.Stamp(), FormatPlayDate(kNow - 3600)) << "the stamp goes with the coins, or stays";
    // What the player sees agrees with the store: no coins shown, the reward still to collect.
    EXPECT_EQ(lobby.Text("Text Balance"), "500");
    EXPECT_EQ(lobby.Text("Text Hourly Title"), "COLLECT");
}

TEST(HourlyPanel, BreathesWhileReadyAndRingsTheCoinsOnCollecting) {
    Lobby lobby;
    const std::string coins = Save::TeskSoundName(Save::TeskSound::EarnSmall);
    // Gives the sound's name an empty clip to play; the silent output counts plays under that same
    // name.
    lobby.runtime.audio->AddClip(coins, {});
    lobby.Stamped(3600).Open();
    Platform::SceneObject& panel = *lobby.runtime.world.Find("Button Hourly");
    EXPECT_TRUE(lobby.runtime.tweens.IsTweening(&panel.transform()));
    EXPECT_TRUE(lobby.runtime.world.Find("Hourly Glow")) << "the glow shows";
    lobby.Press();
    lobby.Frames(1);
    EXPECT_FALSE(lobby.runtime.tweens.IsTweening(&panel.transform()));
    // The breathing changes the scale, so stopping it must also put the panel back to its exact
    // size.
    EXPECT_EQ(panel.transform().localScale(), glm::vec3(1.f));
    EXPECT_FALSE(lobby.runtime.world.Find("Hourly Glow"));
    // The cast is unchecked and relies on the runtime built by Lobby using the silent output.
    EXPECT_EQ(static_cast<Platform::SilentAudio&>(*lobby.runtime.audio).plays[coins], 1);

    // The plate has no focus picture of its own: the glow shows where the focus is.
    Platform::Button& button = *panel.GetComponent<Platform::Button>();
    button.selected = true;
    lobby.Frames(1);
    EXPECT_TRUE(lobby.runtime.world.Find("Hourly Glow"));
    EXPECT_FALSE(lobby.runtime.tweens.IsTweening(&panel.transform())) << "a waiting panel does not breathe";
    button.selected = false;
    lobby.Frames(1);
    EXPECT_FALSE(lobby.runtime.world.Find("Hourly Glow"));
}

}  // namespace
