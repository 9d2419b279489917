/*
 * Plays a round that ends in a new level on the shipped skins and machine, and checks how unlocked
 * machines are announced. NearALevel stores progress five points short of a level and opens the
 * machine scene; PlayARound spins once and records the messages with the frame they appeared in.
 * The tests then load the lobby on the same store, where the news is told once and remembered by
 * level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "engine/machine/ravvel.h"
#include "themed/save/saved_state.h"
#include "shell/lobby/lobby_scene.h"
#include "shell/lobby/unlock_news.h"
#include "shell/save/shell_saved_keys.h"
#include "shell/skins/skin_catalogue.h"
#include "shell/skins/skin_setup.h"
#include "shell/skins/skinned_machine_scene.h"
#include "shell/skins/unlock_announcer.h"
#include "shell_run.h"

namespace {

namespace fs = std::filesystem;
// The path comes from the build, so the data is found whatever directory the tests run in.
const fs::path kSource = TESK_SOURCE_DIR;

// The shipped game on a store a few points short of `level`, in Tesk Classic.
struct NearALevel : ShellRun {
    SkinCatalogue skins;

    explicit NearALevel(int level)
        : skins(SkinCatalogue::Load(kSource / "data" / "skins.json", SkinNames::Game(kSource / "assets"))) {
        runtime.OpenPrefs(TestStoreFile());
        // The requirement doubles with each level: 100 << 0 = 100 for level 2, 100 << 5 = 3200 for
        // level 7. `level` must be at least 2, as a shift by a negative count is undefined.
        const int requirement = 100 << (level - 2);
        // For level 7 this stores level 6 with 3195 of 3200 points.
        Corvala::Slot::Save(*runtime.prefs, {5000, level - 1, requirement - 5, requirement});
        RegisterLobbyScene(runtime.scenes, skins.skins);
        RegisterSkinnedMachineScene(runtime.scenes, kSource / "data" / "machines" / "tesk.json", {}, skins.skins);
        // The machine scene is loaded without passing through the lobby, so the skin it plays in
        // is selected by hand first.
        MACHINE_SELECTED::Select(skins.skins.front().skin, skins.skins.front().name);
        runtime.scenes.Load("Machine");
        Frames(2);
    }
    ~NearALevel() { MACHINE_SELECTED::Select({}); }

    // The texts showing now that say something was unlocked.
    std::vector<std::string> Unlocked() const {
        std::vector<std::string> said;
        for (const Platform::Text* text : runtime.world.FindComponents<Platform::Text>())
            if (text->text.find("unlocked") != std::string::npos) said.push_back(text->text);
        return said;
    }
    // Plays one round and its aftermath; what was said and when.
    struct Said {
        std::string text;
        int frame;
    };
    std::vector<Said> PlayARound() {
        std::vector<Said> said;
        Frames(160);
        Key(Platform::Key::Space);
        for (int frame = 0; frame < 900; ++frame) {
            Frames(1);
            // Only texts that begin with one of these words are recorded. A text that stays up is
            // compared with the last entry, so it is noted once, with its first frame. Two
            // messages showing together would alternate and add entries on each frame, so an exact
            // count also proves that they did not overlap.
            for (const char* word : {"Level Up!", "New machine unlocked: "})
                for (const Platform::Text* text : runtime.world.FindComponents<Platform::Text>())
                    if (text->text.rfind(word, 0) == 0 && (said.empty() || said.back().text != text->text))
                        said.push_back({text->text, frame});
        }
        return said;
    }
};

TEST(UnlockNews, MessagesNameTheMachines) {
    // One name takes the singular; several are joined by commas, with "and" before the last.
    EXPECT_EQ(UnlockMessage({"Candy Land"}), "New machine unlocked: Candy Land!");
    EXPECT_EQ(UnlockMessage({"A", "B", "C"}), "New machines unlocked: A, B and C!");
}

// The level that opens Candy Land says so in the machine after "Level Up!",
// and in the lobby once: the next visit says nothing more.
TEST(UnlockNews, TheLevelThatOpensAMachineSaysSoInTheMachineAndOnceInTheLobby) {
    NearALevel game(7);
    // Pins the shipped catalogue entry the test relies on, so a change in the data fails here and
    // not in the messages below.
    ASSERT_EQ(game.skins.skins[2].name, "Candy Land");
    ASSERT_EQ(game.skins.skins[2].skin.Level, 7);
    const std::vector<NearALevel::Said> said = game.PlayARound();
    ASSERT_EQ(said.size(), 2u) << (said.empty() ? "nothing said" : said.front().text);
    EXPECT_EQ(said[0].text, "Level Up!");
    EXPECT_EQ(said[1].text, "New machine unlocked: Candy Land!");
    EXPECT_GE(said[1].frame - said[0].frame, 150) << "after the level-up's banner, not over it";
    EXPECT_EQ(Corvala::Slot::StoredProgress(*game.runtime.prefs).lv, 7);
    // The machine scene only announces. The marker is still missing after the round, although
    // level 7 is stored.
    EXPECT_FALSE(IsUnlocked(*game.runtime.prefs, 2)) << "the lobby unlocks it";

    game.runtime.scenes.Load("Lobby");
    game.Frames(2);
    // Ocean Treasure's level was passed on the way, with no visit since.
    EXPECT_EQ(game.Text("Text Unlock News"), "New machines unlocked: Ocean Treasure and Candy Land!");
    EXPECT_EQ(game.runtime.prefs->GetInt(ShellKeys::UnlockNewsLevel.name), 7) << "told up to level 7";
    // The show time is in seconds, at 60 frames each, with ten frames to spare.
    game.Frames(static_cast<int>(UnlockNews::kShowTime * 60) + 10);
    EXPECT_EQ(game.Text("Text Unlock News"), "<none>") << "gone after a while";

    game.runtime.scenes.Load("Machine");
    game.Frames(2);
    game.runtime.scenes.Load("Lobby");
    game.Frames(2);
    EXPECT_EQ(game.Text("Text Unlock News"), "<none>") << "said once";
    // Looks through all texts showing, not just the news line.
    EXPECT_TRUE(game.Unlocked().empty());
}

// A level that opens nothing, and a machine bought before its level, are not announced.
TEST(UnlockNews, NothingToSayForALevelThatOpensNothingOrAMachineBought) {
    {
        // Reaching level 6 opens nothing, so the level-up is the only message.
        NearALevel game(6);
        const std::vector<NearALevel::Said> said = game.PlayARound();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].text, "Level Up!");
    }
    {
        NearALevel game(4);
        // The marker is there before the round, as a purchase would leave it, so reaching level 4
        // is not told as news, in the machine or in the lobby.
        MarkUnlocked(*game.runtime.prefs, 1);
        const std::vector<NearALevel::Said> said = game.PlayARound();
        ASSERT_EQ(said.size(), 1u);
        game.runtime.scenes.Load("Lobby");
        game.Frames(2);
        EXPECT_EQ(game.Text("Text Unlock News"), "<none>");
    }
}

}  // namespace
