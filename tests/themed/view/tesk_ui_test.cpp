/*
 * Loads the real machine scene into a runtime, steps it frame by frame and checks what the player
 * would see and hear. Each test makes its own Panel, which builds the scene and runs one frame,
 * then changes the ledger, the progress data or the view directly and reads back texts, active
 * objects, mixer levels and play counts. Saved preferences have to be written in the `setup` hook,
 * since the scene takes them up as it starts. Tests that need the machine at rest first run 200
 * frames to get past its intro.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas_group.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/scene/ui_rect.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/lines/sg_line_renderer.h"
#include "engine/machine/ravvel.h"
#include "engine/symbols/symbol_manager.h"
#include "themed/game/tesk.h"
#include "themed/popups/popup_effects.h"
#include "themed/popups/tween_sprite.h"
#include "themed/save/saved_state.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"

namespace {

namespace fs = std::filesystem;
using Corvala::Slot::TeskSound;
using Corvala::Slot::TeskUI;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";
// One frame is a sixtieth of a second, so the frame counts below are times: 200 frames are about
// 3.3 seconds, 20 are a third of a second.
constexpr double kDt = 1.0 / 60.0;

// `ui` points into the world that `runtime` owns, so it is good only as long as the Panel is. It
// stays null when the scene can't be built, and `machine()` and `ledger()` dereference it
// unchecked.
struct Panel {
    Platform::Runtime runtime{5};
    TeskUI* ui = nullptr;

    // `setup` runs on the runtime first, `before` on the built scene before it wakes.
    explicit Panel(const std::function<void(Platform::Runtime&)>& setup = {},
                   const std::function<void(TeskUI&)>& before = {}) {
        if (setup) setup(runtime);
        // The builder takes `before` by reference, which lasts only while this constructor runs,
        // so the load and the first frame have to stay in here too.
        runtime.scenes.Register("Machine", [&](Platform::Scene& scene) {
            ui = Corvala::Slot::BuildMachineScene(scene.world(), kMachineFile);
            if (ui && before) before(*ui);
        });
        runtime.scenes.Load("Machine");
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(kDt);
    }
    RavvelFramework::Ravvel& machine() { return *ui->slot; }
    RavvelFramework::GameInfo& ledger() { return *machine().gameInfo(); }
    // Relies on the runtime's audio being the silent kind, which counts plays by sound name. A
    // sound that was not played has no entry and reads as 0.
    int Plays(TeskSound sound) {
        auto& plays = static_cast<Platform::SilentAudio&>(*runtime.audio).plays;
        auto it = plays.find(Corvala::Slot::TeskSoundName(sound));
        return it == plays.end() ? 0 : it->second;
    }
    template <class T>
    int Active() {
        // Counts by `activeInHierarchy`, so a component under a switched-off parent is left out
        // even if its own object is on.
        int count = 0;
        for (T* c : runtime.world.FindComponents<T>()) count += c->gameObject().activeInHierarchy() ? 1 : 0;
        return count;
    }
    std::vector<Corvala::Slot::TweenSprite*> Banners() {
        std::vector<Corvala::Slot::TweenSprite*> shown;
        for (auto* sprite : runtime.world.FindComponents<Corvala::Slot::TweenSprite>())
            if (sprite->gameObject().activeInHierarchy()) shown.push_back(sprite);
        return shown;
    }
    float Decibels(const char* parameter) {
        // Starts at 1, a level no test expects, so a lookup that leaves it untouched fails the
        // comparison instead of passing as 0 dB.
        float db = 1.f;
        runtime.mixer.GetFloat(parameter, db);
        return db;
    }
};

// Coins are told from the other images by their object's name alone, so renaming that object in
// the view makes this count 0.
int FlyingCoins(Panel& panel) {
    int flying = 0;
    for (Platform::Image* image : panel.runtime.world.FindComponents<Platform::Image>())
        if (image->gameObject().name() == "Flying Coin" && image->gameObject().activeInHierarchy()) ++flying;
    return flying;
}

TEST(TeskUIMoney, CountsToTheLedgerOnePopupAChangeAndChainsItsCounts) {
    Panel panel;
    ASSERT_NE(panel.ui, nullptr);
    panel.Frames(200);  // past the intro
    ASSERT_EQ(panel.ui->textMoney->text, "1000");
    // The number of money popups is taken as a baseline, and the checks below look only at the
    // difference from it.
    const int popups = panel.Active<Corvala::Slot::TeskEffectMoney>();

    // Nothing at all for a change of 0.
    panel.ledger().AddBalance(0, nullptr);
    EXPECT_EQ(panel.Active<Corvala::Slot::TeskEffectMoney>(), popups);
    EXPECT_EQ(panel.Plays(TeskSound::EarnSmall), 0);

    // A reward flies in as coins: the read-out waits for the first to land, then counts as they do.
    panel.ledger().AddBalance(500, nullptr);
    // Sound and popup are checked before another frame runs: they come with the balance change
    // itself, while the read-out follows later.
    EXPECT_EQ(panel.Plays(TeskSound::EarnSmall), 1);
    EXPECT_EQ(panel.Active<Corvala::Slot::TeskEffectMoney>(), popups + 1);
    panel.Frames(20);
    EXPECT_EQ(panel.ui->textMoney->text, "1000") << "the coins are still flying";
    EXPECT_GT(FlyingCoins(panel), 0);
    panel.Frames(45);
    // `std::stoi` stops at a comma, which works here because amounts under 10,000 are shown
    // without one.
    const int midway = std::stoi(panel.ui->textMoney->text);
    EXPECT_GT(midway, 1000);
    EXPECT_LT(midway, 1500) << "counts up as the coins land";
    // A second change lands the first count at its end and counts on from there.
    panel.ledger().AddBalance(-300, nullptr);
    // `lastBalance` is the figure the new count sets out from, not the ledger's: 1000 + 500 = 1500
    // here, while the ledger already holds 1200.
    EXPECT_EQ(panel.ui->lastBalance(), 1500);
    EXPECT_EQ(panel.Plays(TeskSound::Pay), 1);
    panel.Frames(1);
    EXPECT_EQ(panel.ui->textMoney->text, "1500");
    // Together with the frame above this gives the second count over a second to run from 1500
    // down to 1200.
    panel.Frames(70);
    EXPECT_EQ(panel.ui->textMoney->text, "1200");
    EXPECT_EQ(FlyingCoins(panel), 0) << "every coin has landed and gone";
}

// The read-out shows the stored balance from the first frame, an empty purse too.
TEST(TeskUIMoney, ShowsTheStoredBalanceAtOnceZeroIncluded) {
    for (const int stored : {0, 7, 1000}) {
        Panel panel([stored](Platform::Runtime& runtime) {
            Corvala::Slot::Save(*runtime.prefs, Corvala::Slot::Progress{stored, 1, 0, 100});
        });
        ASSERT_NE(panel.ui, nullptr);
        // Three frames in all with the constructor's, far too few for a count-up, so a read-out
        // that started elsewhere and counted to the balance would be caught.
        panel.Frames(2);
        EXPECT_EQ(panel.ledger().balance, stored);
        EXPECT_EQ(panel.ui->textMoney->text, std::to_string(stored)) << "stored " << stored;
    }
}

// The cases fit a straight line from -80 dB at 0 to 0 dB at 1: 0.5 gives 0.5 * 80 - 80 = -40.
// Values outside that range are held to its ends, so -1 reads as 0 and 2 as 1.
TEST(TeskUIVolume, ValuesAndMuteKeysReachTheMixerInDecibels) {
    struct Case {
        float value, decibels;
    };
    Panel panel;
    for (const Case c : {Case{0.5f, -40.f}, Case{-1.f, -80.f}, Case{2.f, 0.f}, Case{0.f, -80.f}, Case{1.f, 0.f}}) {
        panel.ui->volumeMaster(c.value);
        panel.ui->volumeBGM(c.value);
        panel.ui->volumeSE(c.value);
        for (const char* parameter : {"VolumeMaster", "VolumeBGM", "VolumeSE"})
            EXPECT_FLOAT_EQ(panel.Decibels(parameter), c.decibels) << parameter << " at " << c.value;
    }

    Panel muted([](Platform::Runtime& r) {
        r.prefs->SetString("BGM", "MUTE");
        r.prefs->SetString("SFX", "NO_MUTE");
    });
    EXPECT_FLOAT_EQ(muted.Decibels("VolumeBGM"), -80.f);
    EXPECT_FLOAT_EQ(muted.Decibels("VolumeSE"), 0.f);
    // Toggling has to do two things, lift the mixer level and store the new state, or the next
    // start would bring the old mute back.
    muted.ui->ToggleMute(Corvala::Slot::SavedKeys::Bgm);
    EXPECT_FLOAT_EQ(muted.Decibels("VolumeBGM"), 0.f);
    EXPECT_EQ(muted.runtime.prefs->GetString("BGM", ""), "NO_MUTE");

    // Without the keys the mixer keeps its own levels.
    Panel plain([](Platform::Runtime& r) { r.mixer.SetFloat("VolumeSE", -12.f); });
    EXPECT_FLOAT_EQ(plain.Decibels("VolumeSE"), -12.f);
}

// One display per winning cell, as the hit's own display begins.
TEST(TeskUIWin, EachCellShowsItsBurstSoundAndBanner) {
    struct Case {
        const char* symbol;
        int chains;
        const char* banner;  // "" for none
        int fontSize;
        // Expected of every particle system in the prize set, not shared out among them: five Bell
        // cells at 28 each leave 140 alive in each system.
        int particlesPerCell;
        TeskSound sound;
    };
    const Case cases[] = {
        {"Cherry", 3, "", 0, 2, TeskSound::WinSmall},
        {"Bell", 4, "4-IN-A-ROW!", 160, 9, TeskSound::WinMedium},
        {"Bell", 5, "5-IN-A-ROW!", 200, 28, TeskSound::WinBig},
        {"FreeSpin", 3, "Free Spin!", 120, 0, TeskSound::WinSpecial},
        {"Bonus", 3, "BONUS!", 120, 0, TeskSound::WinSpecial},
    };
    for (const Case& c : cases) {
        Panel panel;
        panel.Frames(200);
        // The hit is made by hand with no line, and handed straight to the view, so the display is
        // tested without having to spin until such a win turns up.
        RavvelFramework::HitInfo hit(&panel.machine(), nullptr, panel.machine().symbolManager->GetSymbol(c.symbol));
        hit.hitChains = c.chains;
        const auto cells = panel.machine().GetVisibleHolders();
        // Takes every third visible cell, so the cells are distinct. Five chains reach index 12,
        // which needs at least 13 visible holders.
        for (int i = 0; i < c.chains; ++i) hit.hitHolders.push_back(cells[static_cast<std::size_t>(i * 3)]);
        const auto prize = panel.ui->tesk->assets.particlePrize;
        panel.ui->OnProcessHit(hit);
        panel.Frames(1);
        const auto banners = panel.Banners();
        // Only active banners with a text are compared, and by their exact wording, so an
        // unrelated banner on screen does not disturb the count.
        const int shown = static_cast<int>(std::count_if(
            banners.begin(), banners.end(), [&](auto* b) { return b->text && b->text->text == c.banner; }));
        // The cells of one hit ask for the same banner: it shows once, not stacked once a cell.
        EXPECT_EQ(shown, *c.banner ? 1 : 0) << c.symbol << c.chains;
        for (auto* b : banners)
            if (b->text && b->text->text == c.banner) {
                EXPECT_EQ(b->text->fontSize, c.fontSize) << c.banner;
            }
        for (const auto& system : prize)
            EXPECT_EQ(system->aliveCount(), c.particlesPerCell * c.chains) << c.symbol << c.chains;
        // Started together, a cell's sound is heard once.
        EXPECT_EQ(panel.Plays(c.sound), 1) << c.symbol << c.chains;
    }
}

// Both starts are covered, with the intro and with it skipped. The flags go in through the
// `before` hook because the machine starts within the constructor's only frame, and the checks
// read the state right after that frame. The twenty lines must be on by then without having played
// the bet or beep sound.
TEST(TeskUIStart, TwentyLinesSilentlyEvenWithTheFirstRoundQueued) {
    for (const bool skipped : {false, true}) {
        Panel panel({}, [skipped](TeskUI& ui) {
            ui.slot->effects.transitionIn.disableTransition = skipped;
            ui.slot->debug.skipIntro = skipped;
        });
        EXPECT_EQ(panel.machine().lineManager->currentIndex(), 20) << skipped;
        EXPECT_EQ(panel.Plays(TeskSound::Bet), 0) << skipped;
        EXPECT_EQ(panel.Plays(TeskSound::Beep), 0) << skipped;
        EXPECT_EQ(panel.Plays(TeskSound::Bgm), 1) << "the music starts with the panel";
        EXPECT_EQ(panel.ui->textExp->text, "0 / 100");
        EXPECT_FLOAT_EQ(panel.ui->sliderExp->value(), 0.f);
    }
}

// Points past the requirement wait for the round's end (free spins earn them
// too): the bar reads full meanwhile; figures from 10,000 read with commas.
TEST(TeskUIPanel, ReadOutsNeverPassTheRequirementAndGroupTheThousands) {
    Panel panel([](Platform::Runtime& runtime) {
        Corvala::Slot::Save(*runtime.prefs, Corvala::Slot::Progress{123456, 3, 0, 400});
    });
    ASSERT_NE(panel.ui, nullptr);
    panel.Frames(2);
    EXPECT_EQ(panel.ui->textMoney->text, "123,456");
    EXPECT_EQ(panel.ui->textRound->text, "ROUND 1");
    EXPECT_EQ(panel.ui->textIncome->text, "NET 0");
    struct Case {
        int exp, expNext;
        const char* shown;
        float bar;
    };
    // In the first case 103 points against 100 are shown as 100 with a full bar; in the last,
    // 20,000 against 12,800 also shows that the cap is applied before the commas are put in.
    const Case cases[] = {{103, 100, "100 / 100", 1.f}, {50, 100, "50 / 100", 0.5f}, {20000, 12800, "12,800 / 12,800", 1.f}};
    for (const Case& c : cases) {
        panel.ui->tesk->data.exp = c.exp;
        panel.ui->tesk->data.expNext = c.expNext;
        // No frame runs between the change and the checks, so this call alone has to bring both
        // the text and the bar up to date.
        panel.ui->RefreshExp();
        EXPECT_EQ(panel.ui->textExp->text, c.shown);
        EXPECT_FLOAT_EQ(panel.ui->sliderExp->value(), c.bar) << c.shown;
        EXPECT_EQ(panel.ui->tesk->data.exp, c.exp) << "the points themselves are kept";
    }
}

TEST(TeskUIPanel, BackgroundsCycleAndALineRemovalLowersTheBetSound) {
    Panel panel;
    ASSERT_EQ(panel.ui->BGs.size(), 3u);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // The index is read before each switch, so four readings over three backgrounds show the
        // wrap: 0, 1, 2 and back to 0.
        seen.push_back(panel.ui->indexBG());
        int shown = 0;
        for (const auto& bg : panel.ui->BGs) shown += bg->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        panel.ui->SwitchBG();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));

    panel.Frames(200);
    // Asserted so that a machine still in its intro is not mistaken for a line change that failed.
    ASSERT_TRUE(panel.machine().isIdle());
    Platform::AudioSource& bet = *panel.ui->tesk->assets[TeskSound::Bet];
    EXPECT_FLOAT_EQ(bet.pitch, 1.f);
    panel.ui->DisableCurrentLine();
    EXPECT_EQ(panel.machine().lineManager->currentIndex(), 19);
    EXPECT_FLOAT_EQ(bet.pitch, 0.6f);
    // The twentieth line is back on, yet the pitch keeps its lowered 0.6: adding a line does not
    // undo what the removal did.
    panel.ui->EnableNextLine();
    EXPECT_FLOAT_EQ(bet.pitch, 0.6f) << "stays low";
}

// A payline's trail is drawn over its machine but under the banners.
TEST(TeskUIWin, TrailsStayUnderThePopups) {
    Panel panel;
    panel.Frames(200);
    RavvelFramework::Line& line = *panel.machine().lineManager->lines.front();
    ASSERT_TRUE(line.DrawPath(1.f, Platform::Easing(Platform::Ease::Linear)));
    Platform::SceneObject* trail = nullptr;
    // The trail is recognised as the active line renderer that shares the machine's parent.
    // Sibling indices can be compared only under one parent, so this condition is also what gives
    // the checks below their meaning.
    for (auto* renderer : panel.runtime.world.FindComponents<RavvelFramework::SGLineRenderer>())
        if (renderer->gameObject().activeInHierarchy() &&
            renderer->transform().parent() == panel.machine().transform().parent())
            trail = &renderer->gameObject();
    ASSERT_NE(trail, nullptr);
    Platform::SceneObject* popups = panel.runtime.world.Find("Popups");
    ASSERT_NE(popups, nullptr);
    // Later siblings are drawn over earlier ones, so the index just after the machine's puts the
    // trail on top of it and below whatever follows.
    EXPECT_EQ(trail->transform().GetSiblingIndex(), panel.machine().transform().GetSiblingIndex() + 1);
    EXPECT_LT(trail->transform().GetSiblingIndex(), popups->transform().GetSiblingIndex());
}

// Free spins won while the pay table is open are announced once it closes:
// nothing is drawn over the page, and the banner is not lost.
TEST(TeskUIBanners, AnAnnouncementWaitsForThePayTableToClose) {
    Panel panel;
    panel.Frames(200);
    // Counts active banners only, so 0 means not on show and says nothing of whether one is
    // waiting. The check after the page closes tells those two apart.
    const auto announced = [&panel] {
        int n = 0;
        for (auto* b : panel.Banners()) n += b->text && b->text->text == "FREE SPINS OVER" ? 1 : 0;
        return n;
    };
    panel.ui->TogglePayTable();
    panel.Frames(1);
    ASSERT_TRUE(panel.ui->payTableOpen());
    panel.ui->ToggleFreeSpin(false);
    // Two seconds, long enough that a banner merely late by a few frames would have shown up under
    // the open page.
    panel.Frames(120);
    EXPECT_EQ(announced(), 0);
    Platform::SceneObject* popups = panel.runtime.world.Find("Popups");
    ASSERT_NE(popups, nullptr);
    EXPECT_EQ(popups->GetComponent<Platform::CanvasGroup>()->alpha, 0.f) << "the popups hide under the page";
    panel.ui->TogglePayTable();
    panel.Frames(3);
    EXPECT_EQ(announced(), 1);
    EXPECT_EQ(popups->GetComponent<Platform::CanvasGroup>()->alpha, 1.f);
}

}  // namespace

namespace {

// A level-up's coins leave from the level star and the read-out waits for them.
TEST(TeskUIMoney, ALevelUpsCoinsLeaveFromTheLevel) {
    Panel panel;
    ASSERT_NE(panel.ui, nullptr);
    panel.Frames(200);
    Corvala::Slot::Tesk& game = *panel.ui->tesk;
    // Exactly the requirement, which is enough for a level-up. `CheckLevelUp` is called directly,
    // so no round has to be played to reach it.
    game.data.exp = game.data.expNext;
    game.CheckLevelUp();
    panel.Frames(2);
    // The ledger has the reward at once while the read-out still says 1000; only the display waits
    // for the coins.
    ASSERT_EQ(panel.ledger().balance, 1000 + Corvala::Slot::Tesk::kLevelUpReward);
    EXPECT_EQ(panel.ui->textMoney->text, "1000");
    const glm::vec2 star = Platform::WorldRect(panel.ui->textLevel->transform()).center();
    int near = 0, flying = 0;
    for (Platform::Image* image : panel.runtime.world.FindComponents<Platform::Image>()) {
        if (image->gameObject().name() != "Flying Coin") continue;
        ++flying;
        // Two frames after launch the coins have hardly moved, so a distance under 60 from the
        // level text's centre still tells where they started.
        if (glm::distance(Platform::WorldRect(image->transform()).center(), star) < 60.f) ++near;
    }
    // Without this the next check would pass with no coins at all, as 0 equals 0.
    EXPECT_GT(flying, 0);
    EXPECT_EQ(near, flying) << "every coin starts at the level";
    panel.Frames(120);
    // Plain `std::to_string` matches the read-out only while the sum stays under 10,000; a larger
    // reward would need the commas here.
    EXPECT_EQ(panel.ui->textMoney->text, std::to_string(1000 + Corvala::Slot::Tesk::kLevelUpReward));
}

}  // namespace
