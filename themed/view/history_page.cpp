/*
 * Shows the rounds that a machine's game has recorded, newest first and a page at a time, with a
 * second panel for the session's figures and the totals. BuildHistoryPage puts the component on an
 * object that stays active while the page beneath it is switched on and off. Open and Close push
 * and pop that page as an overlay and lock or free the panel's buttons; ShowSession picks the
 * panel and fills it through Refresh or RefreshFigures. The rounds are read from the game's
 * recorder at each refresh, so the component itself keeps only a page number.
 */
#include "themed/view/history_page.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "platform/core/number_text.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "engine/machine/ravvel.h"
#include "engine/symbols/symbol.h"
#include "engine/symbols/symbol_manager.h"
#include "themed/game/tesk.h"
#include "themed/save/play_figures.h"
#include "themed/save/round_history.h"
#include "themed/view/history_text.h"
#include "themed/view/tesk_ui.h"

namespace Corvala::Slot {

namespace {

using namespace Platform::ViewParts;
using Platform::SceneObject;
using Platform::Transform;

constexpr int kGridColumns = 5, kGridRows = 3;
// Five columns and three rows of 40 make a grid of 200 by 120, as high as the row that holds it,
// and the row step of 125 leaves 5 between rows. A larger cell needs a taller row and a longer
// step.
constexpr float kCell = 40.f;
constexpr float kRowHeight = 125.f;
// The rows' centres on the board, the newest at the top.
constexpr float kFirstRowY = 720.f;
constexpr glm::vec4 kFaded{0.55f, 0.55f, 0.6f, 0.45f};

// `centre` is the middle of the box, but the text starts at its left edge. A box 1200 wide centred
// at 870 starts its text at 270, clear of the grid, which ends at 240.
Platform::Text& Line(Platform::World& world, const std::string& name, Transform& parent, glm::vec2 centre,
                     glm::vec2 size, int fontSize, glm::vec4 color, const std::string& text = {}) {
    Platform::Text& line = AddText(Place(world, name, parent, centre, size), "DejaVu Sans Bold", fontSize, color, text);
    line.alignment = Platform::Alignment::MiddleLeft;
    return line;
}

void BuildRounds(Platform::World& world, Transform& board, HistoryPage& page) {
    SceneObject& panel = Place(world, "Rounds", board, {780.f, 440.f}, {1560.f, 880.f});
    page.roundsPanel = &panel;
    Transform& p = panel.transform();
    for (int r = 0; r < HistoryPage::kRowsPerPage; ++r) {
        HistoryPage::Row row;
        const float y = kFirstRowY - r * kRowHeight;
        SceneObject& root = Place(world, fmt::format("History Round {}", r + 1), p, {780.f, y}, {1480.f, 120.f});
        AddImage(root, "panel");
        row.root = &root;
        Transform& t = root.transform();
        AddImage(Place(world, "Grid", t, {40.f + kCell * kGridColumns * 0.5f, 60.f},
                       {kCell * kGridColumns + 8.f, kCell * kGridRows + 4.f}),
                 "reel_back");
        // Cells are stored top row first and left to right, and ShowRound counts on that order to
        // find a cell's row and column. Heights grow upwards, so the factor (1 - y0) puts the
        // three rows at 100, 60 and 20.
        for (int y0 = 0; y0 < kGridRows; ++y0)
            for (int x0 = 0; x0 < kGridColumns; ++x0) {
                SceneObject& cell = Place(world, "Cell", t, {40.f + kCell * (x0 + 0.5f), 60.f + kCell * (1 - y0)},
                                          {kCell - 2.f, kCell - 2.f});
                Platform::Image& image = AddImage(cell, "");
                image.preserveAspect = true;
                row.cells.emplace_back(&image);
            }
        row.title = &Line(world, fmt::format("Text History Round {}", r + 1), t, {870.f, 82.f}, {1200.f, 44.f}, 28,
                          kWhite);
        row.detail = &Line(world, fmt::format("Text History Wins {}", r + 1), t, {870.f, 36.f}, {1200.f, 40.f}, 26,
                           kCaptionGold);
        page.rows.push_back(std::move(row));
    }
    page.emptyText = &AddText(Place(world, "Text History Empty", p, {780.f, 480.f}, {1200.f, 60.f}), "DejaVu Sans Bold",
                              36, kGold, "No rounds played on this machine yet");
}

void BuildSession(Platform::World& world, Transform& board, HistoryPage& page) {
    SceneObject& panel = Place(world, "Session", board, {780.f, 440.f}, {1560.f, 880.f});
    page.sessionPanel = &panel;
    Transform& p = panel.transform();
    AddImage(Place(world, "Session Plate", p, {780.f, 470.f}, {1100.f, 500.f}), "panel");
    // The labels, the names and the values built in RefreshFigures share one order. A figure added
    // or moved must change in all three, together with the loop's count of 5.
    const char* labels[] = {"Time played", "Spins", "Coins staked", "Coins won", "Largest win"};
    const char* names[] = {"Time", "Spins", "Staked", "Won", "Largest"};
    AddText(Place(world, "Label Session", p, {860.f, 660.f}, {300.f, 50.f}), "Bebas Neue", 38, kCaptionGold,
            "THIS SESSION");
    AddText(Place(world, "Label Totals", p, {1140.f, 660.f}, {300.f, 50.f}), "Bebas Neue", 38, kCaptionGold,
            "SINCE THE FIRST START");
    for (int i = 0; i < 5; ++i) {
        const float y = 590.f - i * 72.f;
        Line(world, fmt::format("Label Figure {}", names[i]), p, {470.f, y}, {330.f, 50.f}, 32, kCaptionGold, labels[i]);
        page.sessionTexts.emplace_back(&AddText(Place(world, fmt::format("Text Session {}", names[i]), p, {860.f, y},
                                                      {260.f, 50.f}),
                                                "DejaVu Sans Bold", 34, kGold));
        page.totalTexts.emplace_back(&AddText(Place(world, fmt::format("Text Total {}", names[i]), p, {1140.f, y},
                                                    {260.f, 50.f}),
                                              "DejaVu Sans Bold", 34, kGold));
    }
    panel.SetActive(false);
}

}  // namespace

bool HistoryPage::isOpen() const { return pageObject && pageObject->activeSelf(); }

// Rounds up so that a part-filled page counts: with 4 rows to a page, 9 rounds give (9 + 3) / 4 =
// 3. No rounds, or no game, still gives 1, which keeps pageCount() - 1 a valid upper bound for the
// clamps in Turn and Refresh.
int HistoryPage::pageCount() const {
    const std::size_t rounds = tesk ? tesk->recorder().rounds().size() : 0;
    return std::max(1, static_cast<int>((rounds + kRowsPerPage - 1) / kRowsPerPage));
}

// Connects only what is set by the time the component wakes; a button or game assigned later gets
// no handler.
void HistoryPage::Awake() {
    const std::pair<Platform::Weak<Platform::Button>*, void (HistoryPage::*)()> presses[] = {
        {&openButton, &HistoryPage::Open},
        {&closeButton, &HistoryPage::Close},
    };
    for (const auto& [button, press] : presses)
        if (*button) connections_.Listen((*button)->onClick, [this, press = press] { (this->*press)(); });
    if (previousButton) connections_.Listen(previousButton->onClick, [this] { Turn(-1); });
    if (nextButton) connections_.Listen(nextButton->onClick, [this] { Turn(1); });
    if (sessionButton) connections_.Listen(sessionButton->onClick, [this] { ShowSession(true); });
    if (backButton) connections_.Listen(backButton->onClick, [this] { ShowSession(false); });
    if (tesk) {
        // The back key: the session page goes back to the rounds, the rounds close.
        connections_.Listen(tesk->onBackWhileCovered, [this] {
            // While another overlay covers the page the key does nothing here, so one press cannot
            // close both that overlay and this page.
            if (!isOpen() || Platform::Scenes().IsCovered(*pageObject)) return;
            if (sessionPanel && sessionPanel->activeSelf())
                ShowSession(false);
            else
                Close();
        });
        connections_.Listen(tesk->recorder().onRecorded, [this] {
            if (isOpen()) Refresh();
        });
    }
}

// The handlers hold a bare `this`, so they have to be disconnected before the component is gone.
void HistoryPage::OnDestroy() { connections_.DisconnectAll(); }

// Redirects a clone's references to its own objects, including those inside each Row. One left out
// would have the copy drive the original's page.
void HistoryPage::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(pageObject);
    map.Remap(tesk);
    map.Remap(machine);
    map.Remap(panelButtons);
    for (auto* button : {&openButton, &previousButton, &nextButton, &sessionButton, &closeButton, &backButton})
        map.Remap(*button);
    map.Remap(roundsPanel);
    map.Remap(sessionPanel);
    map.Remap(titleText);
    map.Remap(pageText);
    map.Remap(emptyText);
    for (Row& row : rows) {
        map.Remap(row.root);
        map.RemapEach(row.cells);
        map.Remap(row.title);
        map.Remap(row.detail);
    }
    map.RemapEach(sessionTexts);
    map.RemapEach(totalTexts);
}

void HistoryPage::Select(Platform::Button* button) {
    if (auto* events = world().FindComponent<Platform::EventSystem>()) events->SetSelectedGameObject(button);
}

// Does nothing when the page is already open or something else covers the machine, so a push is
// not repeated before Close has popped it. The page is made active before ShowSession selects a
// button on it. Whatever was showing at the last close, it starts on the rounds panel with the
// newest rounds.
void HistoryPage::Open() {
    if (isOpen() || (tesk && Platform::Scenes().IsCovered(tesk->gameObject()))) return;
    if (tesk) tesk->assets.Play(TeskSound::Click);
    page_ = 0;
    pageObject->SetActive(true);
    Platform::Scenes().PushOverlay(*pageObject);
    if (panelButtons) panelButtons->interactable = false;
    ShowSession(false);
}

// Undoes Open, and only when the page is open, so a second press pops nothing. The panel's buttons
// are freed before the focus goes back to the open button, which normally lies among them.
void HistoryPage::Close() {
    if (!isOpen()) return;
    if (tesk) tesk->assets.Play(TeskSound::Click);
    pageObject->SetActive(false);
    Platform::Scenes().PopOverlay(*pageObject);
    if (panelButtons) panelButtons->interactable = true;
    Select(openButton.Get());
}

// Positive steps go towards older rounds. The clamp may leave the page where it was, and that
// picks the sound: on page 0, Turn(-1) stays at 0 and plays Beep. The shoulder buttons call this
// without looking at whether the on-screen buttons are enabled, so the limit has to hold here too.
void HistoryPage::Turn(int pages) {
    const int next = std::clamp(page_ + pages, 0, pageCount() - 1);
    if (tesk) tesk->assets.Play(next == page_ ? TeskSound::Beep : TeskSound::Click);
    page_ = next;
    Refresh();
}

// The SESSION and ROUNDS buttons lie on the same spot, so one is hidden whenever the other is
// shown. page_ is left alone, so coming back from the session returns to the same page of rounds.
void HistoryPage::ShowSession(bool show) {
    if (roundsPanel) roundsPanel->SetActive(!show);
    if (sessionPanel) sessionPanel->SetActive(show);
    for (Platform::Weak<Platform::Button>* rounds : {&previousButton, &nextButton, &sessionButton})
        if (*rounds) (*rounds)->gameObject().SetActive(!show);
    if (backButton) backButton->gameObject().SetActive(show);
    if (titleText) titleText->text = show ? "Session" : "Round History";
    if (pageText) pageText->gameObject().SetActive(!show);
    if (show) {
        RefreshFigures();
        Select(backButton.Get());
    } else {
        Refresh();
        Select(nextButton.Get());
    }
}

// Works only while the page is open and uncovered. The early return for the session panel also
// keeps the shoulder buttons from turning pages of rounds that are hidden.
void HistoryPage::Update() {
    if (!isOpen() || Platform::Scenes().IsCovered(*pageObject)) return;
    const Platform::InputState& in = Platform::Input();
    if (sessionPanel && sessionPanel->activeSelf()) {
        // The time played runs on.
        RefreshFigures();
        return;
    }
    if (in.GetButtonDown(Platform::PadButton::LeftShoulder)) Turn(-1);
    if (in.GetButtonDown(Platform::PadButton::RightShoulder)) Turn(1);
}

void HistoryPage::Refresh() {
    static const std::vector<RoundRecord> kNone;
    const std::vector<RoundRecord>& rounds = tesk ? tesk->recorder().rounds() : kNone;
    // The number of rounds may have changed since the page was chosen, so the page number is
    // brought back into range before it is used.
    page_ = std::clamp(page_, 0, pageCount() - 1);
    const int count = static_cast<int>(rounds.size());
    for (int r = 0; r < kRowsPerPage; ++r) {
        Row& row = rows[static_cast<std::size_t>(r)];
        // Newest first.
        const int index = count - 1 - (page_ * kRowsPerPage + r);
        // A negative index means the rounds have run out. With 10 rounds and 4 rows to a page,
        // page 2 gives the indices 1, 0, -1 and -2, so two rows show and two are hidden.
        if (row.root) row.root->SetActive(index >= 0);
        if (index >= 0) ShowRound(row, rounds[static_cast<std::size_t>(index)]);
    }
    if (emptyText) emptyText->gameObject().SetActive(count == 0);
    if (pageText)
        pageText->text = count == 0 ? "" : fmt::format("Page {} of {}   ({} rounds, newest first)", page_ + 1,
                                                       pageCount(), count);
    if (previousButton) previousButton->interactable = page_ > 0;
    if (nextButton) nextButton->interactable = page_ + 1 < pageCount();
}

void HistoryPage::ShowRound(Row& row, const RoundRecord& round) {
    const RavvelFramework::SymbolManager* symbols = machine ? machine->symbolManager : nullptr;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        Platform::Image* image = row.cells[i].Get();
        if (!image) continue;
        // Reverses the order in which BuildRounds stored the cells: cell 7 is row 1, column 2.
        // Where the recorded grid is smaller than 5 by 3, the cells beyond it get no symbol and
        // are hidden.
        const std::size_t y = i / kGridColumns, x = i % kGridColumns;
        const bool stood = y < round.grid.size() && x < round.grid[y].size();
        // The machine's own picture of the symbol, as its skin paints it now.
        const RavvelFramework::Symbol* symbol = stood && symbols ? symbols->GetSymbol(round.grid[y][x]) : nullptr;
        image->gameObject().SetActive(symbol != nullptr);
        if (symbol) image->sprite = symbol->sprite;
        // A round's winning cells stand out; the others fade back.
        bool won = false;
        for (const LineWin& win : round.wins)
            for (const auto& [r, c] : win.cells) won = won || (static_cast<std::size_t>(r) == y && static_cast<std::size_t>(c) == x);
        // A round without wins keeps full colour; testing `won` alone would fade its whole grid.
        image->color = won || round.wins.empty() ? kWhite : kFaded;
    }
    if (row.title) row.title->text = RoundTitle(round);
    if (row.detail) row.detail->text = WinsText(round, symbols);
}

void HistoryPage::RefreshFigures() {
    if (!tesk) return;
    const PlayFigures figures[] = {tesk->recorder().session(), tesk->recorder().totals()};
    const std::vector<Platform::Weak<Platform::Text>>* texts[] = {&sessionTexts, &totalTexts};
    for (int column = 0; column < 2; ++column) {
        const PlayFigures& f = figures[column];
        const std::string values[] = {PlayedTime(f.seconds), Platform::GroupedNumber(f.spins), Platform::GroupedNumber(f.staked), Platform::GroupedNumber(f.won),
                                      Platform::GroupedNumber(f.largest)};
        // Stops at the shorter of the two lists. A text is assigned only when it differs, because
        // Update comes through here on each frame that the session panel is showing.
        for (std::size_t i = 0; i < texts[column]->size() && i < std::size(values); ++i)
            if (Platform::Text* text = (*texts[column])[i].Get())
                if (text->text != values[i]) text->text = values[i];
    }
}

// The view needs its tesk and panelButtons set before this call, since both are copied into the
// page here and a later change to the view does not reach it. Without panelButtons the HISTORY
// button goes straight onto the canvas.
HistoryPage& BuildHistoryPage(Platform::World& world, Transform& canvas, RavvelFramework::Ravvel& machine,
                              TeskUI& view) {
    // The keeper stays awake to open its page, which sleeps while closed.
    SceneObject& keeper = Place(world, "History", canvas, {0.f, 0.f}, {0.f, 0.f});
    HistoryPage& page = *keeper.AddComponent<HistoryPage>();
    const glm::vec2 design = Platform::CanvasView::kDesign;
    SceneObject& root = Place(world, "History Page", keeper.transform(), design * 0.5f, design);
    AddImage(root, "page_dim");
    Transform& r = root.transform();
    SceneObject& board = Place(world, "Board", r, {960.f, 560.f}, {1560.f, 880.f});
    AddImage(board, "panel");
    Transform& b = board.transform();
    page.pageObject = &root;
    page.tesk = view.tesk;
    page.machine = &machine;
    page.panelButtons = view.panelButtons;
    page.titleText = &AddText(Place(world, "Text History Title", r, {960.f, 945.f}, {900.f, 90.f}), "Lobster", 64,
                              {1.f, 0.86f, 0.42f, 1.f}, "Round History");
    BuildRounds(world, b, page);
    BuildSession(world, b, page);
    page.pageText = &AddText(Place(world, "Text History Page", r, {960.f, 240.f}, {900.f, 40.f}), "DejaVu Sans Bold",
                             26, kCaptionGold);

    const glm::vec2 size{240.f, 80.f};
    const float y = 170.f;
    page.previousButton = &AddButton(world, "Button History Newer", r, {560.f, y}, size, "button", "< NEWER", 36);
    page.nextButton = &AddButton(world, "Button History Older", r, {820.f, y}, size, "button", "OLDER >", 36);
    page.sessionButton = &AddButton(world, "Button Session", r, {1100.f, y}, size, "button", "SESSION", 36);
    page.backButton = &AddButton(world, "Button Session Back", r, {1100.f, y}, size, "button", "ROUNDS", 36);
    page.closeButton = &AddButton(world, "Button History Close", r, {1360.f, y}, size, "button", "CLOSE", 36);

    // Among the panel's buttons, which the page switches off while open.
    Transform& buttons = view.panelButtons ? view.panelButtons->transform() : canvas;
    page.openButton =
        &AddButton(world, "Button History", buttons, {1640.f, 850.f}, {250.f, 80.f}, "button", "HISTORY", 40);
    // isOpen reads this flag, so the page starts closed. Its rows are still blank at this point;
    // the first Open fills them.
    root.SetActive(false);
    return page;
}

}  // namespace Corvala::Slot
