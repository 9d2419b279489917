/*
 * Checks how a chosen skin reaches the screen, first on bare canvases and then on the whole
 * machine. The SkinBuilder tests put the component over a few texts or buttons and look at fonts,
 * focus and navigation after one frame. The machine tests go through Machine, which selects a
 * skin, loads the scene and reads back pictures, music and bets. The skin travels through the
 * MACHINE_SELECTED holder, so it must be selected before the scene that uses it loads, or at the
 * latest before the builder's first frame. The holder outlives a runtime, which is why the fixture
 * empties it around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "engine/layout/skin_manager.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/paytable/pay_table_item.h"
#include "engine/reels/reel.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_manager.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"
#include "shell/skins/skin_builder.h"
#include "shell/skins/skin_setup.h"
#include "shell/skins/skinned_machine_scene.h"

namespace {

namespace fs = std::filesystem;
using Corvala::Slot::TeskUI;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";

// A skin whose every picture is named `prefix` + its field ("a_Symbol1"), so
// that each picture on screen tells which skin and which field put it there.
SkinSetup Skin(const std::string& prefix, std::vector<int> bets, const std::string& font) {
    SkinSetup s;
    s.BetList = std::move(bets);
    s.BGM = prefix + "bgm";
    // The two arrays below run in parallel: entry i of one is the field, entry i of the other its
    // name. They must keep the same order and length, or a picture would carry another field's
    // name and failures would point to the wrong place.
    std::string* pictures[] = {&s.Symbol1, &s.Symbol2,    &s.Symbol3,     &s.Symbol4,          &s.Symbol5,
                               &s.Symbol6, &s.SymbolWild, &s.SymbolBonus, &s.SymbolFreeSpin,   &s.LevelLogo,
                               &s.BetBG1,  &s.MainBG,     &s.SmallBG,     &s.SymbolHighlights, &s.LineNumberHighlights};
    const char* fields[] = {"Symbol1", "Symbol2",    "Symbol3",     "Symbol4",          "Symbol5",
                            "Symbol6", "SymbolWild", "SymbolBonus", "SymbolFreeSpin",   "LevelLogo",
                            "BetBG1",  "MainBG",     "SmallBG",     "SymbolHighlights", "LineNumberHighlights"};
    // With the prefix "a_", entry 6 sets SymbolWild to "a_SymbolWild". The bound comes from the
    // first array, fifteen entries. Picture fields outside the list, such as SpinButton, keep
    // their defaults.
    for (std::size_t i = 0; i < std::size(pictures); ++i) *pictures[i] = prefix + fields[i];
    s.SkinFont = font;
    return s;
}

// Every test starts and ends with nothing held: the holder is the process's.
class Skins : public ::testing::Test {
protected:
    // Selecting an empty setup is how the holder is cleared. It is done before the test as well as
    // after it, so a skin left by a test outside this fixture cannot slip in.
    void SetUp() override { MACHINE_SELECTED::Select({}); }
    void TearDown() override { MACHINE_SELECTED::Select({}); }
};

// Returns a component that the world owns, so the reference is good as long as the object is. The
// starting font is one that no skin here uses, which makes an untouched text easy to tell from a
// changed one.
Platform::Text& AddText(Platform::World& world, const std::string& name, Platform::Transform* parent,
                        bool active = true) {
    Platform::SceneObject& object = world.CreateObject(name, parent);
    Platform::Text& text = *object.AddComponent<Platform::Text>();
    text.font = "DejaVu Sans";
    object.SetActive(active);
    return text;
}

using SkinBuilderTest = Skins;

TEST_F(SkinBuilderTest, ActiveTextsTakeTheSkinFontUnlessTheirNameHoldsIG) {
    Platform::Runtime runtime{1};
    Platform::World& world = runtime.world;
    // Declared outside the build scope because the fonts are read after it has closed.
    Platform::Text* balance;
    Platform::Text* bigWin;
    Platform::Text* labelIG;
    Platform::Text* lowercase;
    Platform::Text* hidden;
    Platform::Text* underHidden;
    {
        Platform::World::BuildScope build(world);
        Platform::SceneObject& root = world.CreateObject("Canvas");
        root.AddComponent<SkinBuilder>();
        Platform::Transform* r = &root.transform();
        balance = &AddText(world, "Text Balance", r);
        // The capitals "IG" sit inside "BIG", so this text is exempt just like a label marked on
        // purpose. The match is on any part of the name.
        bigWin = &AddText(world, "BIG WIN", r);
        labelIG = &AddText(world, "IGLabel", r);
        lowercase = &AddText(world, "Big Win", r);
        // Two ways of being inactive: this text is switched off itself, while the one under
        // "Closed Page" is active but has an inactive parent. Neither may be touched.
        hidden = &AddText(world, "Text Hidden", r, false);
        Platform::SceneObject& closed = world.CreateObject("Closed Page", r);
        closed.SetActive(false);
        underHidden = &AddText(world, "Text On Closed Page", &closed.transform());
    }
    // Selected after the canvas is built and before its first frame, so the builder has to read
    // the holder when it runs and not when it is added.
    MACHINE_SELECTED::Select(Skin("a_", {1}, "Comfortaa"));
    // Capturing starts right before the frame, so the lines compared below come from that frame
    // alone.
    Platform::Log::Capture log;
    runtime.RunFrame(1.0 / 60.0);

    EXPECT_EQ(balance->font, "Comfortaa");
    EXPECT_EQ(lowercase->font, "Comfortaa") << "\"IG\" counts in capitals only";
    // Texts exempt by name keep their font, yet they still appear in the log compared below.
    EXPECT_EQ(bigWin->font, "DejaVu Sans");
    EXPECT_EQ(labelIG->font, "DejaVu Sans");
    EXPECT_EQ(hidden->font, "DejaVu Sans");
    EXPECT_EQ(underHidden->font, "DejaVu Sans");
    // Each active text's name, once, on its own line; nothing of the inactive ones.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Skin text: Text Balance", "Skin text: BIG WIN",
                                                     "Skin text: IGLabel", "Skin text: Big Win"}));
}

TEST_F(SkinBuilderTest, TouchPlayDropsTheFocusAndTheNavigationOfEveryButtonBelowIt) {
    for (const bool tv : {false, true}) {
        Platform::Runtime runtime{1};
        Platform::World& world = runtime.world;
        Platform::Button* play;
        Platform::Button* hidden;
        Platform::EventSystem* events;
        {
            Platform::World::BuildScope build(world);
            Platform::SceneObject& root = world.CreateObject("Canvas");
            // The flag is set inside the build scope, before the builder runs its first frame and
            // acts on it.
            root.AddComponent<SkinBuilder>()->isTv = tv;
            play = world.CreateObject("Button Play", &root.transform()).AddComponent<Platform::Button>();
            Platform::SceneObject& page = world.CreateObject("Page", &root.transform());
            hidden = world.CreateObject("Button Close", &page.transform()).AddComponent<Platform::Button>();
            // Closes the page over the second button, so the test also covers a button that a
            // search of active objects alone would miss.
            page.SetActive(false);
            events = world.CreateObject("EventSystem").AddComponent<Platform::EventSystem>();
            // Gives the focus to a button first; without it, the empty selection expected on touch
            // would prove nothing.
            events->SetSelectedGameObject(play);
        }
        MACHINE_SELECTED::Select(Skin("a_", {1}, "Lobster"));
        runtime.RunFrame(1.0 / 60.0);
        // On a television the buttons come out as Automatic and the focus stays; on touch, arrows
        // must find no way in, so the mode is None for visible and hidden buttons alike.
        const auto expected =
            tv ? Platform::Selectable::NavigationMode::Automatic : Platform::Selectable::NavigationMode::None;
        EXPECT_EQ(events->currentSelected(), tv ? play : nullptr) << "tv " << tv;
        EXPECT_EQ(play->navigation.mode, expected) << "tv " << tv;
        EXPECT_EQ(hidden->navigation.mode, expected) << "inactive ones too; tv " << tv;
    }
}

// The "Machine" scene in the held skin, with a lobby and a shop to leave it for.
struct Machine {
    Platform::Runtime runtime{5};

    // The lobby and the shop are scenes of a single object under the names the machine asks for.
    // Tests need to know only whether they are loaded.
    Machine() {
        RegisterSkinnedMachineScene(runtime.scenes, kMachineFile);
        runtime.scenes.Register("Lobby", [](Platform::Scene& scene) { scene.world().CreateObject("Lobby"); });
        runtime.scenes.Register("Shop", [](Platform::Scene& scene) { scene.world().CreateObject("Shop"); });
    }
    // As the lobby opens a machine.
    void Open(const SkinSetup& skin) {
        // The holder is filled before the load, because the machine scene takes its skin from
        // there. Two frames then run before a test reads anything.
        MACHINE_SELECTED::Select(skin);
        runtime.scenes.Load("Machine");
        Frames(2);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(1.0 / 60.0);
    }
    // Waits at most 1200 frames, 20 seconds of game time, and returns false instead of hanging. It
    // checks before running a frame, so an idle machine costs none.
    bool UntilIdle() {
        for (int i = 0; i < 1200; ++i) {
            if (machine().isIdle()) return true;
            Frames(1);
        }
        return false;
    }
    // This and the two accessors below search the world again on each call, so they stay right
    // after a machine is closed and another opened. They need a loaded machine scene, since the
    // result is dereferenced directly.
    TeskUI& view() { return *runtime.world.FindComponent<TeskUI>(); }
    RavvelFramework::Ravvel& machine() { return *view().slot; }
    RavvelFramework::GameInfo& ledger() { return *machine().gameInfo(); }
    // Sends a real pointer press to the middle of the object, down in one frame and up in the
    // next, so anything lying on top would take it. The ASSERT ends this function only; the
    // calling test goes on after a missing name.
    void Click(const std::string& name) {
        Platform::SceneObject* object = runtime.world.Find(name);
        ASSERT_NE(object, nullptr) << name;
        const glm::vec2 at = Platform::WorldRect(object->transform()).center();
        runtime.input.PointerDown(at);
        Frames(1);
        runtime.input.PointerUp(at);
        Frames(1);
    }
    // Every picture the skin paints, with what it shows.
    std::vector<std::pair<std::string, std::string>> Pictures() {
        std::vector<std::pair<std::string, std::string>> shown;
        for (const char* name : {"Cherry", "Lemon", "Grape", "Bell", "Bar", "Seven", "Wild", "Bonus", "FreeSpin"})
            shown.emplace_back(std::string("symbol ") + name, machine().symbolManager->GetSymbol(name)->sprite);
        // Cells showing "Scatter" are passed over here, as is its pay table entry below: the skin
        // has no field for that symbol, so its picture stays the machine's own.
        for (RavvelFramework::Reel* reel : machine().reels)
            for (RavvelFramework::SymbolHolder* holder : reel->holders)
                if (holder->symbol()->name() != "Scatter") shown.emplace_back("cell", holder->image->sprite);
        // The true asks for inactive items too, so pay table entries are checked although their
        // page is not open.
        for (auto* item : runtime.world.FindComponents<RavvelFramework::PayTableItem>(true))
            // Not the template under the machine's skin.
            if (!item->gameObject().GetComponentInParent<RavvelFramework::SkinManager>() &&
                item->imageMain->sprite != "scatter")
                shown.emplace_back("pay table", item->imageMain->sprite);
        shown.emplace_back("logo", runtime.world.Find("Level Logo")->GetComponent<Platform::Image>()->sprite);
        shown.emplace_back("background", view().BGs.front()->GetComponent<Platform::Image>()->sprite);
        shown.emplace_back("reel backing", view().backgroundSlot->sprite);
        shown.emplace_back("free-spin background", view().goFreeSpin->GetComponent<Platform::Image>()->sprite);
        shown.emplace_back("border", machine().skin->symbolBorder->sprite);
        // Each line has a badge at both ends, and one skin field, LineNumberHighlights, paints the
        // two.
        for (RavvelFramework::Line* line : machine().lineManager->lines) {
            shown.emplace_back("line badge", line->iconBack->sprite);
            shown.emplace_back("far line badge", line->farBack->sprite);
        }
        return shown;
    }
    // The music loops playing now.
    std::vector<std::string> Music() {
        std::vector<std::string> clips;
        // The cast is unchecked and relies on the test runtime playing through SilentAudio. Music
        // is told from effects by "bgm" in the clip's name, which Skin puts there: "a_" gives
        // "a_bgm".
        for (const auto& [voice, v] : static_cast<Platform::SilentAudio&>(*runtime.audio).voices)
            if (v.clip.find("bgm") != std::string::npos) clips.push_back(v.clip);
        return clips;
    }
};

using SkinnedMachine = Skins;

TEST_F(SkinnedMachine, BetsFiveTenFiftyStartAtFiveAndOfferExactlyThose) {
    Machine game;
    game.Open(Skin("a_", {5, 10, 50}, "Lobster"));
    EXPECT_EQ(game.ledger().bet, 5);
    EXPECT_EQ(game.view().betList, (std::vector<int>{5, 10, 50}));
    EXPECT_EQ(game.view().textBet->text, "5");
    // The machine must have come to rest before the bet buttons are clicked.
    ASSERT_TRUE(game.UntilIdle());
    std::vector<int> stepped{game.ledger().bet};
    // Three clicks where only two steps are left: 5 goes to 10, then to 50, and the third stays at
    // 50 instead of wrapping to 5.
    for (int i = 0; i < 3; ++i) {
        game.Click("Button Bet Up");
        stepped.push_back(game.ledger().bet);
    }
    EXPECT_EQ(stepped, (std::vector<int>{5, 10, 50, 50}));
    game.Click("Button Bet Down");
    EXPECT_EQ(game.ledger().bet, 10);
}

TEST_F(SkinnedMachine, OpeningAThenBShowsOnlyBsPicturesMusicFontAndBets) {
    Machine game;
    game.Open(Skin("a_", {1, 2, 3}, "Lobster"));
    // Makes sure that the first skin's music really played; otherwise its absence later would show
    // nothing.
    ASSERT_EQ(game.Music(), (std::vector<std::string>{"a_bgm"}));
    // Leaving for the lobby unloads the first machine, so the second is built anew, as it is for a
    // player who changes machines.
    game.runtime.scenes.Load("Lobby");
    game.Frames(2);
    const SkinSetup b = Skin("b_", {20, 40}, "Comfortaa");
    game.Open(b);

    // The nine symbol pictures alone. Cells and pay table entries must show one of these, not just
    // any picture of the skin.
    const std::set<std::string> bPictures{b.Symbol1, b.Symbol2,    b.Symbol3,     b.Symbol4,       b.Symbol5,
                                          b.Symbol6, b.SymbolWild, b.SymbolBonus, b.SymbolFreeSpin};
    const auto pictures = game.Pictures();
    // Guards the loop below, which would pass without a single check if the list came back empty.
    ASSERT_GT(pictures.size(), 40u);
    // Searching backwards from position 0 makes rfind a test for the prefix. Both a leftover "a_"
    // picture and one of the machine's own would fail it.
    for (const auto& [what, sprite] : pictures) EXPECT_EQ(sprite.rfind("b_", 0), 0u) << what << ": " << sprite;
    // The prefix alone cannot show that two fields were swapped, so these places are tied to their
    // exact field. The names do not always suggest the place: SmallBG lies behind the reels and
    // BetBG1 behind the free spins.
    const std::pair<std::string, std::string> expected[] = {{"logo", b.LevelLogo},
                                                            {"background", b.MainBG},
                                                            {"reel backing", b.SmallBG},
                                                            {"free-spin background", b.BetBG1},
                                                            {"border", b.SymbolHighlights},
                                                            {"line badge", b.LineNumberHighlights},
                                                            {"far line badge", b.LineNumberHighlights},
                                                            {"symbol Cherry", b.Symbol1},
                                                            {"symbol FreeSpin", b.SymbolFreeSpin}};
    for (const auto& [what, sprite] : expected) {
        // A label can occur many times, once for each line in the case of the badges, and all of
        // them are compared. The flag catches a label that did not occur at all.
        bool found = false;
        for (const auto& [shownWhat, shown] : pictures)
            if (shownWhat == what) {
                found = true;
                EXPECT_EQ(shown, sprite) << what;
            }
        EXPECT_TRUE(found) << what;
    }
    // What a cell shows depends on where the reels stand, so it is checked for belonging to the
    // skin's symbols and not against one fixed picture.
    for (const auto& [what, sprite] : pictures)
        if (what == "cell" || what == "pay table") {
            EXPECT_TRUE(bPictures.count(sprite)) << what << ": " << sprite;
        }

    EXPECT_EQ(game.Music(), (std::vector<std::string>{"b_bgm"}));
    EXPECT_EQ(game.view().betList, b.BetList);
    EXPECT_EQ(game.ledger().bet, 20);
    // Not every text can be expected in the new font, since names with "IG" keep theirs. So none
    // may still have the first skin's font, and more than 20 must have the second's.
    int skinFont = 0;
    for (Platform::Text* text : game.runtime.world.FindComponents<Platform::Text>()) {
        EXPECT_NE(text->font, "Lobster") << text->gameObject().name();
        skinFont += text->font == "Comfortaa";
    }
    EXPECT_GT(skinFont, 20);
}

TEST_F(SkinnedMachine, TheFreeSpinBackgroundShowsBetBG1) {
    Machine game;
    const SkinSetup skin = Skin("a_", {1}, "Lobster");
    game.Open(skin);
    // Switches the free-spin display on directly, which spares the test from playing until free
    // spins are won.
    game.view().ToggleFreeSpin(true);
    Platform::SceneObject& badge = *game.view().goFreeSpin;
    EXPECT_TRUE(badge.activeInHierarchy());
    EXPECT_EQ(badge.GetComponent<Platform::Image>()->sprite, skin.BetBG1);
}

TEST_F(SkinnedMachine, WithNothingHeldTheMachineKeepsItsOwnPictures) {
    Machine game;
    // Loads without Open, so nothing is selected and the holder is as empty as the fixture left
    // it.
    game.runtime.scenes.Load("Machine");
    game.Frames(2);
    EXPECT_EQ(game.ledger().bet, 1);
    EXPECT_EQ(game.view().betList, TeskUI::kBets);
    EXPECT_EQ(game.machine().symbolManager->GetSymbol("Cherry")->sprite, "cherry");
    EXPECT_EQ(game.runtime.world.Find("Level Logo")->GetComponent<Platform::Image>()->sprite, "tesk_logo");
}

// The skin's bets go to the machine it opens, and nowhere else: a machine
// scene built without them afterwards starts at its own first bet.
TEST_F(SkinnedMachine, ASkinsBetsStayWithTheMachineItOpened) {
    {
        // The inner block destroys the skinned machine and its runtime before the plain one is
        // built.
        Machine game;
        game.Open(Skin("a_", {5, 10, 50}, "Lobster"));
        ASSERT_EQ(game.ledger().bet, 5);
    }
    // The holder still has the 5, 10, 50 skin at this point, as it is cleared only after the test.
    // The scene registered here is the plain one, and it has to start at its own first bet all the
    // same.
    Platform::Runtime runtime{5};
    Corvala::Slot::RegisterMachineScene(runtime.scenes, kMachineFile);
    runtime.scenes.Load("Machine");
    for (int i = 0; i < 2; ++i) runtime.RunFrame(1.0 / 60.0);
    TeskUI& view = *runtime.world.FindComponent<TeskUI>();
    EXPECT_EQ(view.betList, TeskUI::kBets);
    EXPECT_EQ(view.slot->gameInfo()->bet, TeskUI::kBets.front());
}

TEST_F(SkinnedMachine, ItsShopButtonOpensTheShopOnTopAndLobbyLeavesForTheLobby) {
    Machine game;
    game.Open(Skin("a_", {1}, "Lobster"));
    ASSERT_TRUE(game.UntilIdle());
    game.Click("Button Shop");
    game.Frames(1);
    EXPECT_TRUE(game.runtime.scenes.IsLoaded("Shop"));
    EXPECT_TRUE(game.runtime.scenes.IsLoaded("Machine"));
    EXPECT_EQ(game.ledger().roundsCompleted, 0) << "the click opened the shop, not a round";
    // Calls the builder's handler directly while the shop is still open on top. Unlike the shop,
    // the lobby replaces the machine, so the machine must be gone afterwards.
    game.runtime.world.FindComponent<SkinBuilder>()->LOBBY();
    game.Frames(1);
    EXPECT_TRUE(game.runtime.scenes.IsLoaded("Lobby"));
    EXPECT_FALSE(game.runtime.scenes.IsLoaded("Machine"));
}

}  // namespace
