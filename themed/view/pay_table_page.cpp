/*
 * Builds the pay table as one canvas-wide page: backdrop, board, title, an object for each topic,
 * two arrows, a page number and a close button. The pays grid comes first, because running its
 * generator readies the machine that PayTablePages then reads. Each topic is filled by
 * LayOutPayTableTopic and listed in a PayTablePager, which turns the pages from then on. The page
 * and its close button are handed to TeskUI, and the page is left inactive until
 * TeskUI::TogglePayTable opens it.
 */
#include "themed/view/pay_table_page.h"

#include <fmt/format.h>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "engine/layout/skin_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/paytable/pay_table_gen.h"
#include "engine/paytable/pay_table_item.h"
#include "engine/paytable/pay_table_pages.h"
#include "engine/symbols/symbol_manager.h"
#include "themed/view/pay_table_pager.h"
#include "themed/view/pay_table_topics.h"
#include "themed/view/tesk_ui.h"

namespace Corvala::Slot {

namespace {

using namespace Platform::ViewParts;
using Platform::SceneObject;
using Platform::Transform;

const glm::vec2 kItemSize{280.f, 280.f};
const glm::vec2 kBoardSize{1560.f, 880.f};
constexpr int kItemsPerRow = 5;

// The text hangs on the item and not on its Cells grid, so the templates take up no cell there.
Platform::Text& CellTemplate(Platform::World& world, Transform& item, const char* name, glm::vec4 color) {
    return AddText(Place(world, name, item, {0.f, 0.f}, {0.f, 0.f}), "Bebas Neue Bold", 40, color);
}

// One symbol's item: the picture over a two-column grid, chain beside payout.
RavvelFramework::PayTableItem& ItemTemplate(Platform::World& world, Transform& parent) {
    SceneObject& object = Place(world, "Pay Table Item", parent, kItemSize * 0.5f, kItemSize);
    RavvelFramework::PayTableItem& item = *object.AddComponent<RavvelFramework::PayTableItem>();
    Transform& t = object.transform();
    // The picture fills y 145 to 275 and the cells 2 to 142, so the two stay 3 units apart inside
    // the 280 square.
    item.imageMain = &AddImage(Place(world, "Picture", t, {kItemSize.x * 0.5f, 210.f}, {130.f, 130.f}), "");
    item.imageMain->preserveAspect = true;
    SceneObject& cells = Place(world, "Cells", t, {kItemSize.x * 0.5f, 72.f}, {200.f, 140.f});
    item.layout = cells.AddComponent<Platform::GridLayoutGroup>();
    // Two columns of 100 fill the 200 width; three rows of 36 take 108 of the 140 height, and a
    // fourth would need 144.
    item.layout->cellSize = {100.f, 36.f};
    item.layout->constraint = Platform::GridLayoutGroup::Constraint::FixedColumnCount;
    item.layout->constraintCount = 2;
    item.textChain = &CellTemplate(world, t, "Chain", kCaptionGold);
    item.textPayout = &CellTemplate(world, t, "Payout", kWhite);
    return item;
}

// The pays page: the generator's items, one a symbol, over what the amounts mean.
void PaysTopic(Platform::World& world, SceneObject& page, RavvelFramework::Ravvel& machine) {
    const glm::vec2 spacing{12.f, 12.f};
    // Five items and four gaps make 5 * 280 + 4 * 12 = 1448 across; two rows make 2 * 280 + 12 =
    // 572. Centred at y 455, the grid runs from 169 to 741, which leaves the board's lower edge to
    // the text.
    SceneObject& items = Place(world, "Items", page.transform(), {780.f, 455.f},
                               {kItemsPerRow * kItemSize.x + (kItemsPerRow - 1) * spacing.x, 2 * kItemSize.y + spacing.y});
    auto& grid = *items.AddComponent<Platform::GridLayoutGroup>();
    grid.cellSize = kItemSize;
    grid.spacing = spacing;
    grid.constraint = Platform::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = kItemsPerRow;

    // Made for a skin without a template and kept under the skin, so a later build for the same
    // skin finds it and adds no second one.
    if (machine.skin && !machine.skin->paytableItem)
        machine.skin->paytableItem = &ItemTemplate(world, machine.skin->transform());
    auto& gen = *page.AddComponent<RavvelFramework::PayTableGen>();
    gen.slot = &machine;
    gen.targetParent = &items;
    // The game's custom symbol starts its bonus round.
    gen.setting.textForCustom = "Bonus Round";
    // The machine, the target and the custom text must be set by now. The layout follows, since
    // the items it places come from this call.
    gen.Generate();
    grid.SetLayout();
}

// An arrow that pages; the focus stays on CLOSE, the arrows are for the pointer.
Platform::Button& Arrow(Platform::World& world, const char* name, Transform& parent, float x, const char* caption) {
    Platform::Button& arrow = AddButton(world, name, parent, {x, 185.f}, {120.f, 96.f}, "button", caption, 56);
    arrow.navigation.mode = Platform::Selectable::NavigationMode::None;
    return arrow;
}

}  // namespace

void BuildPayTablePage(Platform::World& world, Transform& canvas, RavvelFramework::Ravvel& machine, TeskUI& view,
                       RavvelFramework::Ravvel* bonusRound) {
    const glm::vec2 design = Platform::CanvasView::kDesign;
    SceneObject& page = Place(world, "Pay Table", canvas, design * 0.5f, design);
    AddImage(page, "page_dim");
    Transform& p = page.transform();
    Transform& board = AddImage(Place(world, "Board", p, {960.f, 560.f}, kBoardSize), "panel").transform();
    auto& title = AddText(Place(world, "Title", p, {960.f, 915.f}, {1100.f, 100.f}), "Lobster", 72,
                          {1.f, 0.86f, 0.42f, 1.f}, "Pay Table");

    // The pays page first: its generator validates the machine, whose pays
    // and paths the other pages read.
    SceneObject& pays = Place(world, "Page 1 pays", board, kBoardSize * 0.5f, kBoardSize);
    PaysTopic(world, pays, machine);
    RavvelFramework::PayTableTexts texts;
    texts.customTitle = "Bonus Round";
    if (bonusRound) {
        // Only its symbols: the whole machine would draw its reels' places.
        if (bonusRound->symbolManager) bonusRound->symbolManager->Validate(bonusRound);
        texts.customRound = fmt::format("It plays one spin on a {}-reel machine of its own", bonusRound->config.reelLength);
    }
    texts.customPays = "× the stake of the spin that opened it";
    const std::vector<RavvelFramework::PayTablePage> contents = RavvelFramework::PayTablePages(machine, texts, bonusRound);

    auto& pager = *page.AddComponent<PayTablePager>();
    // The first entry takes the pays object built above, so the contents have to begin with the
    // pays topic. The second gets a new object, named "Page 2 lines" if its topic is lines.
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const RavvelFramework::PayTablePage& content = contents[i];
        SceneObject& topic = i == 0 ? pays
                                    : Place(world, "Page " + std::to_string(i + 1) + " " + content.topic, board,
                                            kBoardSize * 0.5f, kBoardSize);
        LayOutPayTableTopic(world, topic.transform(), content, pager.pictures);
        pager.pages.push_back({&topic, content.title});
    }
    pager.title = &title;
    pager.pageNumber =
        &AddText(Place(world, "Text Page", p, {1560.f, 185.f}, {200.f, 60.f}), "Bebas Neue Bold", 40, kWhite);
    pager.previousButton = &Arrow(world, "Button Page Left", p, 700.f, "<");
    pager.nextButton = &Arrow(world, "Button Page Right", p, 1220.f, ">");

    // TeskUI::Awake listens just to buttons already set, so this has to be in place before it
    // runs.
    view.payTableCloseButton =
        &AddButton(world, "Button Close", p, {960.f, 185.f}, {280.f, 96.f}, "button", "CLOSE", 48);
    view.payTable = &page;
    page.SetActive(false);
}

}  // namespace Corvala::Slot
