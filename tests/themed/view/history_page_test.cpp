/*
 * Checks the round history page over a real machine scene whose store is filled beforehand with
 * twelve made-up rounds. The fixture writes the rounds, loads the scene, finds the page and waits
 * for the machine to be idle; the tests then open the page, turn it by keys and pad, and read
 * texts, pictures and focus from the scene. Expected strings are worked out from the numbers in
 * the made-up rounds, so a change to those must be carried into the tests.
 */
#include "themed/view/history_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "engine/machine/ravvel.h"
#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_manager.h"
#include "themed/game/tesk.h"
#include "themed/save/round_history.h"
#include "themed/view/machine_scene.h"
#include "themed/view/tesk_ui.h"

namespace {

namespace fs = std::filesystem;
using Corvala::Slot::HistoryPage;
using Corvala::Slot::RoundRecord;

const fs::path kMachineFile = fs::path(TESK_SOURCE_DIR) / "data" / "machines" / "tesk.json";

// Rounds differ only in their balances, which tell them apart on the page. Round 12 goes from
// 12000 to 12000 - 20 + 12345 = 24325, round 1 from 1000 to 13325.
RoundRecord Round(int n) {
    RoundRecord r;
    r.time = "2026-12-25 12:00:00";
    r.mode = "default";
    r.bet = 1;
    r.lines = 20;
    r.stake = 20;
    // Three rows of five reels, top row first. The page's cells run in the same order, so cell =
    // row * 5 + reel.
    r.grid = {{"Cherry", "Lemon", "Grape", "Bell", "Bar"},
              {"Seven", "Wild", "Cherry", "Cherry", "Cherry"},
              {"Bar", "Bar", "Bar", "Bar", "Seven"}};
    // The win's cells are {row, reel} pairs in the middle row, reels 2 to 4, which makes them page
    // cells 7, 8 and 9.
    r.wins = {{2, "Cherry", 5, 12345, {{1, 2}, {1, 3}, {1, 4}}}};
    r.before = 1000 * n;
    r.after = r.before - 20 + 12345;
    return r;
}

// The machine scene over a store holding 12 rounds of its (unnamed) machine.
struct Page {
    Platform::Runtime runtime{5};
    HistoryPage* page = nullptr;

    Page() {
        // Stored oldest first, with round 12 last; the page is expected to turn that order around.
        std::vector<RoundRecord> rounds;
        for (int n = 1; n <= 12; ++n) rounds.push_back(Round(n));
        Corvala::Slot::StoreHistory(*runtime.prefs, "", rounds);
        Corvala::Slot::RegisterMachineScene(runtime.scenes, kMachineFile);
        runtime.scenes.Load("Machine");
        Frames(2);
        page = runtime.world.FindComponent<HistoryPage>();
        // Waits at most 600 frames. A page that was not found ends the loop at once and is left
        // for the tests' own null check to report.
        for (int i = 0; i < 600 && page && !page->machine->isIdle(); ++i) Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(1.0 / 60.0);
    }
    void Key(Platform::Key key) {
        runtime.input.Press(key);
        Frames(1);
        runtime.input.Release(key);
        Frames(1);
    }
    // A missing object, one without a text and an inactive one all read "(hidden)", so a misspelt
    // name looks just like a hidden text.
    std::string Text(const std::string& name) {
        Platform::SceneObject* object = runtime.world.Find(name);
        auto* text = object ? object->GetComponent<Platform::Text>() : nullptr;
        return text && object->activeInHierarchy() ? text->text : "(hidden)";
    }
    std::string Focus() {
        const auto* events = runtime.world.FindComponent<Platform::EventSystem>();
        return events && events->currentSelected() ? events->currentSelected()->gameObject().name() : "";
    }
};

TEST(HistoryPage, ShowsTheNewestRoundsFirstInTheMachinesPicturesAndTurnsPages) {
    Page p;
    ASSERT_NE(p.page, nullptr);
    ASSERT_FALSE(p.page->isOpen());
    ASSERT_TRUE(p.page->openButton);
    p.page->openButton->onClick.Raise();
    p.Frames(1);
    ASSERT_TRUE(p.page->isOpen());
    EXPECT_EQ(p.runtime.scenes.overlayCount(), 1u) << "an overlay over the machine";
    EXPECT_EQ(p.Text("Text History Page"), "Page 1 of 3   (12 rounds, newest first)");
    EXPECT_EQ(p.Text("Text History Round 1"),
              "12-25 12:00:00   Bet 1 x 20   Stake 20   Won 12,345   Balance 12,000 \u2192 24,325");
    EXPECT_EQ(p.Text("Text History Wins 1"), "Line 2 \u00d75: 12,345");
    // Each cell shows the symbol that stood, in the machine's picture of it.
    const HistoryPage::Row& row = p.page->rows.front();
    // Fifteen cells are the 3 x 5 grid. Cell 6 is row 1, reel 1, the Wild; cell 14 is row 2, reel
    // 4, the Seven.
    ASSERT_EQ(row.cells.size(), 15u);
    const auto& symbols = *p.page->machine->symbolManager;
    EXPECT_EQ(row.cells[0]->sprite, symbols.GetSymbol("Cherry")->sprite);
    EXPECT_EQ(row.cells[6]->sprite, symbols.GetSymbol("Wild")->sprite);
    EXPECT_EQ(row.cells[14]->sprite, symbols.GetSymbol("Seven")->sprite);
    // The win's cells stand out, the others fade back.
    EXPECT_EQ(row.cells[7]->color, glm::vec4(1.f));
    EXPECT_EQ(row.cells[9]->color, glm::vec4(1.f));
    // The Wild in cell 6 stands in the same row as the win but is not among its cells, so it must
    // fade.
    EXPECT_LT(row.cells[6]->color.a, 1.f);
    EXPECT_FALSE(p.page->previousButton->interactable) << "no newer page";

    // Space or Enter presses the focused OLDER; the last page holds the two oldest rounds.
    EXPECT_EQ(p.Focus(), "Button History Older");
    // Two presses, one by each key, go from the first page to the third. Twelve rounds fill pages
    // of 5, 5 and 2, and page() counts from 0 while the text counts from 1.
    p.Key(Platform::Key::Space);
    p.Key(Platform::Key::Enter);
    EXPECT_EQ(p.page->page(), 2);
    EXPECT_EQ(p.Text("Text History Page"), "Page 3 of 3   (12 rounds, newest first)");
    // The second row of the last page is round 1, the oldest. Its 1000 is printed without a comma,
    // while five-digit amounts get one.
    EXPECT_EQ(p.Text("Text History Round 2"), "12-25 12:00:00   Bet 1 x 20   Stake 20   Won 12,345   Balance 1000 \u2192 13,325");
    EXPECT_EQ(p.Text("Text History Round 3"), "(hidden)");
    EXPECT_FALSE(p.page->nextButton->interactable);
    EXPECT_EQ(p.page->machine->gameInfo()->roundsCompleted, 0) << "no spin while the page is open";

    // The pad's shoulders turn pages too.
    p.runtime.input.Press(Platform::PadButton::LeftShoulder);
    p.Frames(1);
    // From page 2 the left shoulder goes one page towards the newer rounds.
    EXPECT_EQ(p.page->page(), 1);
}

TEST(HistoryPage, SessionPageAndTheBackKeyGoBackThenClose) {
    Page p;
    ASSERT_NE(p.page, nullptr);
    p.page->Open();
    p.Frames(1);
    p.page->sessionButton->onClick.Raise();
    p.Frames(1);
    EXPECT_EQ(p.Text("Text History Title"), "Session");
    // The fixture stored round records but played nothing, so the session figures start at zero
    // whatever the history holds.
    EXPECT_EQ(p.Text("Text Session Spins"), "0");
    EXPECT_EQ(p.Focus(), "Button Session Back");
    EXPECT_EQ(p.Text("Text History Round 1"), "(hidden)");
    // Escape undoes one level at a time: the first press returns from the session figures to the
    // rounds with the page still open, the second closes the page and hands the focus back to the
    // button that opens it.
    p.Key(Platform::Key::Escape);
    EXPECT_TRUE(p.page->isOpen());
    EXPECT_EQ(p.Text("Text History Title"), "Round History");
    p.Key(Platform::Key::Escape);
    EXPECT_FALSE(p.page->isOpen());
    EXPECT_EQ(p.runtime.scenes.overlayCount(), 0u);
    EXPECT_EQ(p.Focus(), "Button History");
    EXPECT_EQ(p.runtime.world.activeScene().name(), "Machine") << "the back key closed the page, not the machine";
}

}  // namespace
