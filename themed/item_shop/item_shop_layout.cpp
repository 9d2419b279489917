#include "themed/item_shop/item_shop_layout.h"

#include "platform/core/log.h"
#include "platform/render3d/camera_shake.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "themed/item_shop/tesk_shop.h"
#include "themed/item_shop/tesk_symbol.h"
#include "themed/game/tesk.h"

namespace Corvala::Slot {

namespace {

using namespace Platform::ViewParts;
using Platform::SceneObject;
using Platform::Transform;

// Beside the background button, right of the reels.
const glm::vec2 kOpenButtonAt{1800.f, 680.f};
const glm::vec2 kOpenButtonSize{120.f, 120.f};
// The window right of centre, the mascot left of it.
const glm::vec2 kWindowAt{1180.f, 530.f};
const glm::vec2 kWindowSize{1100.f, 760.f};
// The top of the mascot's head.
const glm::vec2 kMascotAt{330.f, 680.f};
const glm::vec2 kMascotSize{360.f, 420.f};
// The window's art: a header band centred 79 units below its top, the cards'
// panel 38 to 616 units above its bottom.
constexpr float kHeaderY = 681.f;
constexpr float kCardsY = 327.f;
// The card's art is 240 x 300; shown at 0.9 so that two rows fit the panel.
const glm::vec2 kCardSize{216.f, 270.f};
const glm::vec2 kCardSpacing{16.f, 12.f};
constexpr int kCardsPerRow = 4;
const glm::vec2 kShelfCell{72.f, 72.f};
constexpr int kShelfPerRow = 4;
constexpr glm::vec4 kCostValid{1.f, 0.93f, 0.70f, 1.f};
// Dark on the bright magenta button: a price the coins do not reach reads as out of reach, and still reads.
constexpr glm::vec4 kCostInvalid{0.25f, 0.04f, 0.27f, 1.f};
constexpr glm::vec4 kHintColor{0.95f, 0.88f, 1.f, 1.f};

Platform::Text& Line(Platform::World& world, Transform& parent, const char* name, glm::vec2 at, glm::vec2 size,
                     const char* font, int fontSize, glm::vec4 color) {
    return AddText(Place(world, name, parent, at, size), font, fontSize, color);
}

// An item's card, the template the shop copies once per item: the picture,
// name and hint on the card's upper panel, the buy button in its lower well.
TeskShopItem& CardTemplate(Platform::World& world, Transform& parent) {
    SceneObject& card = Place(world, "Item", parent, kCardSize * 0.5f, kCardSize);
    TeskShopItem& item = *card.AddComponent<TeskShopItem>();
    item.bg = &AddImage(card, "shop_item_card");
    Transform& t = card.transform();
    item.icon = &AddImage(Place(world, "Picture", t, {108.f, 210.f}, {88.f, 88.f}), "");
    item.icon->preserveAspect = true;
    item.textName = &Line(world, t, "Name", {108.f, 145.f}, {196.f, 30.f}, "Bebas Neue Bold", 30, kGold);
    // Two lines where one does not hold it: readable on a 720-line screen, not squeezed onto one.
    item.textHint = &Line(world, t, "Hint", {108.f, 100.f}, {204.f, 54.f}, "DejaVu Sans", 19, kHintColor);
    item.textHint->wrap = true;
    // The buy button carries the price.
    Platform::Button& buy = AddButton(world, "Button Buy", t, {108.f, 45.f}, {176.f, 50.f}, "button", "", 0);
    Transform& b = buy.transform();
    AddImage(Place(world, "Coin", b, {30.f, 25.f}, {30.f, 30.f}), "shop_coin_icon");
    // Clear of the coin's sparkle, whatever the number's width.
    item.textCost = &Line(world, b, "Cost", {108.f, 25.f}, {112.f, 40.f}, "DejaVu Sans Bold", 24, kCostValid);
    item.button = &buy;
    item.colorValid = kCostValid;
    item.colorInvalid = kCostInvalid;
    SceneObject& badge = Place(world, "Owned", t, {178.f, 228.f}, {64.f, 64.f});
    AddImage(badge, "shop_item_owned").raycastTarget = false;
    badge.SetActive(false);
    item.ownedBadge = &badge;
    // Only the button takes the pointer on a card.
    for (Platform::Graphic* graphic : card.GetComponentsInChildren<Platform::Graphic>(true))
        if (!graphic->gameObject().GetComponent<Platform::Button>()) graphic->raycastTarget = false;
    return item;
}

void BuildWindow(Platform::World& world, Transform& root, TeskShop& shop) {
    SceneObject& place = Place(world, "Window Place", root, kWindowAt, kWindowSize);
    SceneObject& window = Place(world, "Window", place.transform(), kWindowSize * 0.5f, kWindowSize);
    AddImage(window, "shop_window");
    shop.window = &window;
    Transform& w = window.transform();
    AddText(Place(world, "Title", w, {300.f, kHeaderY}, {460.f, 90.f}), "Lobster", 64, {1.f, 0.86f, 0.42f, 1.f},
            "Item Shop");
    AddImage(Place(world, "Coin", w, {600.f, kHeaderY}, {44.f, 44.f}), "shop_coin_icon");
    Platform::Text& balance =
        Line(world, w, "Text Shop Balance", {736.f, kHeaderY}, {180.f, 60.f}, "DejaVu Sans Bold", 36, kGold);
    balance.alignment = Platform::Alignment::MiddleLeft;
    shop.textBalance = &balance;
    shop.closeButton = &AddButton(world, "Button Close", w, {912.f, kHeaderY}, {150.f, 56.f}, "button", "CLOSE", 34);

    const glm::vec2 grid{kCardsPerRow * kCardSize.x + (kCardsPerRow - 1) * kCardSpacing.x,
                         2.f * kCardSize.y + kCardSpacing.y};
    SceneObject& items = Place(world, "Items", w, {550.f, kCardsY}, grid);
    auto& layout = *items.AddComponent<Platform::GridLayoutGroup>();
    layout.cellSize = kCardSize;
    layout.spacing = kCardSpacing;
    layout.constraint = Platform::GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = kCardsPerRow;
    shop.layoutItems = &layout;
    shop.itemMold = &CardTemplate(world, items.transform());
}

void BuildMascot(Platform::World& world, Transform& root, TeskShop& shop) {
    // Pivoted at the top of the head, where it rests: balloons are placed from there.
    SceneObject& place = Place(world, "Mascot Place", root, kMascotAt, {0.f, 0.f});
    SceneObject& mascot = Place(world, "Mascot", place.transform(), {0.f, 0.f}, kMascotSize);
    mascot.transform().SetPivot({0.5f, 1.f});
    shop.mascot = &mascot;
    shop.mascotPicture = &AddImage(mascot, TeskShop::kPoseIdle);
    shop.mascotPicture->preserveAspect = true;
    // A pat on the cat: a line about one of the machine's symbols.
    Platform::Button& pat = *mascot.AddComponent<Platform::Button>();
    pat.navigation.mode = Platform::Selectable::NavigationMode::None;
    mascot.SetName("Button Mascot");
    shop.mascotButton = &pat;

    const glm::vec2 shelfSize{kShelfPerRow * kShelfCell.x + (kShelfPerRow - 1) * 8.f + 24.f, 2.f * kShelfCell.y + 32.f};
    SceneObject& shelf =
        Place(world, "Shelf", mascot.transform(), {kMascotSize.x * 0.5f, -shelfSize.y * 0.5f - 10.f}, shelfSize);
    AddImage(shelf, "panel").raycastTarget = false;
    auto& grid = *shelf.AddComponent<Platform::GridLayoutGroup>();
    grid.cellSize = kShelfCell;
    grid.spacing = {8.f, 8.f};
    grid.padding = {12, 12, 12, 12};
    grid.constraint = Platform::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = kShelfPerRow;
    shop.shelf = &shelf;
}

}  // namespace

std::filesystem::path ShopCatalogueBeside(const std::filesystem::path& machineFile) {
    return machineFile.parent_path().parent_path() / "shop.json";
}

ShopCatalogue LoadItemShopCatalogue(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return {};
    ShopCatalogueLoad load = LoadShopCatalogue(file);
    for (const std::string& error : load.errors) Platform::Log::Write(error);
    return std::move(load.catalogue);
}

RavvelFramework::MachineLoader::SymbolFactory TeskSymbols(const ShopCatalogue& catalogue) {
    return [talks = catalogue.symbolTalks](SceneObject& object) -> RavvelFramework::Symbol& {
        TeskSymbol& symbol = *object.AddComponent<TeskSymbol>();
        if (const auto it = talks.find(object.name()); it != talks.end()) symbol.talksEN = it->second;
        return symbol;
    };
}

TeskShop& BuildItemShop(Platform::World& world, Transform& canvas, Tesk* game, Transform& panelButtons,
                        Platform::Button* spin, const ShopCatalogue& catalogue) {
    const glm::vec2 design = Platform::CanvasView::kDesign;
    SceneObject& root = Place(world, "Item Shop", canvas, design * 0.5f, design);
    TeskShop& shop = *root.AddComponent<TeskShop>();
    shop.tesk = game;
    // Over the machine, it takes every click meant for what lies beneath.
    shop.background = &AddImage(Place(world, "Backdrop", root.transform(), design * 0.5f, design), "page_dim");
    shop.background->color = {0.f, 0.f, 0.f, 0.f};
    BuildMascot(world, root.transform(), shop);
    BuildWindow(world, root.transform(), shop);
    shop.talks = {catalogue.welcome, catalogue.bought};
    for (const ShopCatalogueItem& item : catalogue.items)
        shop.items.push_back({item.id, item.name, item.hint, item.cost, "shop_item_" + item.id, {}});
    // The landing shakes the whole screen: the camera moves only the 3D world.
    shop.shake = canvas.gameObject().GetComponent<Platform::CameraShake>();
    if (!shop.shake) shop.shake = canvas.gameObject().AddComponent<Platform::CameraShake>();

    Platform::Button& open =
        AddButton(world, "Button Item Shop", panelButtons, kOpenButtonAt, kOpenButtonSize, "shop_button", "", 0);
    shop.openButton = &open;
    shop.spinButton = spin;
    root.SetActive(false);
    return shop;
}

}  // namespace Corvala::Slot
