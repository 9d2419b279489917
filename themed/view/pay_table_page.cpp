#include "themed/view/pay_table_page.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "engine/layout/skin_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/paytable/pay_table_gen.h"
#include "engine/paytable/pay_table_item.h"
#include "themed/view/tesk_ui.h"

namespace Corvala::Slot {

namespace {

using namespace Platform::ViewParts;
using Platform::SceneObject;
using Platform::Transform;

const glm::vec2 kItemSize{280.f, 300.f};
constexpr int kItemsPerRow = 5;

Platform::Text& CellTemplate(Platform::World& world, Transform& item, const char* name, glm::vec4 color) {
    return AddText(Place(world, name, item, {0.f, 0.f}, {0.f, 0.f}), "Bebas Neue Bold", 40, color);
}

// One symbol's item: the picture over a two-column grid, chain beside payout.
RavvelFramework::PayTableItem& ItemTemplate(Platform::World& world, Transform& parent) {
    SceneObject& object = Place(world, "Pay Table Item", parent, kItemSize * 0.5f, kItemSize);
    RavvelFramework::PayTableItem& item = *object.AddComponent<RavvelFramework::PayTableItem>();
    Transform& t = object.transform();
    item.imageMain = &AddImage(Place(world, "Picture", t, {kItemSize.x * 0.5f, 225.f}, {130.f, 130.f}), "");
    item.imageMain->preserveAspect = true;
    SceneObject& cells = Place(world, "Cells", t, {kItemSize.x * 0.5f, 80.f}, {200.f, 150.f});
    item.layout = cells.AddComponent<Platform::GridLayoutGroup>();
    item.layout->cellSize = {100.f, 36.f};
    item.layout->constraint = Platform::GridLayoutGroup::Constraint::FixedColumnCount;
    item.layout->constraintCount = 2;
    item.textChain = &CellTemplate(world, t, "Chain", kCaptionGold);
    item.textPayout = &CellTemplate(world, t, "Payout", kWhite);
    return item;
}

}  // namespace

void BuildPayTablePage(Platform::World& world, Transform& canvas, RavvelFramework::Ravvel& machine, TeskUI& view) {
    const glm::vec2 design = Platform::CanvasView::kDesign;
    SceneObject& page = Place(world, "Pay Table", canvas, design * 0.5f, design);
    AddImage(page, "page_dim");
    Transform& p = page.transform();
    AddImage(Place(world, "Board", p, {960.f, 560.f}, {1560.f, 880.f}), "panel");
    AddText(Place(world, "Title", p, {960.f, 915.f}, {900.f, 100.f}), "Lobster", 72, {1.f, 0.86f, 0.42f, 1.f},
            "Pay Table");

    const glm::vec2 spacing{12.f, 16.f};
    SceneObject& items =
        Place(world, "Items", p, {960.f, 555.f}, {kItemsPerRow * kItemSize.x + (kItemsPerRow - 1) * spacing.x, 620.f});
    auto& grid = *items.AddComponent<Platform::GridLayoutGroup>();
    grid.cellSize = kItemSize;
    grid.spacing = spacing;
    grid.constraint = Platform::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = kItemsPerRow;

    if (machine.skin && !machine.skin->paytableItem)
        machine.skin->paytableItem = &ItemTemplate(world, machine.skin->transform());
    auto& gen = *page.AddComponent<RavvelFramework::PayTableGen>();
    gen.slot = &machine;
    gen.targetParent = &items;
    // The game's custom symbol starts its bonus round.
    gen.setting.textForCustom = "Bonus Round";
    gen.Generate();
    grid.SetLayout();

    view.payTableCloseButton =
        &AddButton(world, "Button Close", p, {960.f, 185.f}, {280.f, 96.f}, "button", "CLOSE", 48);
    view.payTable = &page;
    page.SetActive(false);
}

}  // namespace Corvala::Slot
