/*
 * Builds the coin shop's objects in code and hands references to them to the page that runs the
 * shop. BuildCoinShop lays down the backdrop, then the panel with a card per product and the
 * credit plate, and last the confirmation, so the later layers lie over the earlier ones. A
 * position is the centre of an object, measured from the lower left corner of its parent. Hiding
 * and click handling are left to CoinShopPage::Awake, which reads the page's fields, so these must
 * be filled in before it runs.
 */
#include "shell/coin_shop/coin_shop_layout.h"

#include <algorithm>
#include <string>

#include "platform/core/number_text.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "themed/sounds/tesk_sounds.h"
#include "shell/coin_shop/coin_shop_page.h"
#include "shell/coin_shop/coin_shop.h"

namespace {

using namespace Platform::ViewParts;
using Platform::SceneObject;
using Platform::Transform;

const glm::vec2 kPanelSize{1560.f, 820.f};
constexpr float kTitleY = 740.f;
constexpr float kReasonY = 656.f;
// Cards in rows of four, centred; a second row shrinks them to fit.
constexpr std::size_t kCardsPerRow = 4;
// Four full-size cards and their gaps take 4 * 330 + 3 * 36 = 1428 units, which fits the panel's
// width of 1560. Changing the card, the gap or the number per row means checking that sum again.
const glm::vec2 kCardSize{330.f, 440.f};
constexpr float kCardGap = 36.f;
constexpr float kCardsY = 400.f;
const glm::vec2 kDialogSize{1000.f, 460.f};
constexpr glm::vec4 kNoticeColor{1.f, 0.78f, 0.45f, 1.f};
// Until the coin packs' own pictures exist, the card shows the panel and the particle coin.
constexpr const char* kCardBacking = "panel";
constexpr const char* kCoinIcon = "coin_particle";

// The text is returned so that a caller can align it or keep it for the page; a line made without
// `text` starts empty and is written later.
Platform::Text& Line(Platform::World& world, Transform& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                     const char* font, int fontSize, glm::vec4 color, std::string text = {}) {
    return AddText(Place(world, name, parent, at, size), font, fontSize, color, std::move(text));
}

// Only the buttons take the pointer on a card or panel; the backdrop under them takes the rest.
void OnlyButtonsTakeThePointer(SceneObject& object) {
    // The search includes inactive children. The test looks for a button on the graphic's own
    // object, so a graphic on a child of a button stops taking the pointer as well.
    for (Platform::Graphic* graphic : object.GetComponentsInChildren<Platform::Graphic>(true))
        if (!graphic->gameObject().GetComponent<Platform::Button>()) graphic->raycastTarget = false;
}

Platform::Button& Card(Platform::World& world, Transform& parent, glm::vec2 at, float scale,
                       const Platform::CoinProduct& product, std::size_t number) {
    SceneObject& card = Place(world, "Product " + std::to_string(number), parent, at, kCardSize);
    // The scale sits on the card's own transform, so the positions below stay in the 330 by 440
    // units of a full-size card. At 0.62 the card covers about 205 by 273 units of the panel.
    card.transform().SetLocalScale(glm::vec3(scale, scale, 1.f));
    AddImage(card, kCardBacking);
    Transform& c = card.transform();
    Line(world, c, "Title", {165.f, 400.f}, {300.f, 44.f}, "Bebas Neue Bold", 38, kGold, product.title);
    AddImage(Place(world, "Picture", c, {165.f, 270.f}, {190.f, 190.f}), product.picture).preserveAspect = true;
    AddImage(Place(world, "Coin", c, {82.f, 146.f}, {44.f, 44.f}), kCoinIcon).preserveAspect = true;
    // Its left edge clear of the coin and its sparkle.
    Line(world, c, "Text Coins", {202.f, 146.f}, {180.f, 56.f}, "DejaVu Sans Bold", 40, kWhite,
         Platform::GroupedNumber(product.coins))
        .alignment = Platform::Alignment::MiddleLeft;
    // Returned so the page can listen to it. The price is shown as the catalogue's own text, with
    // no formatting here.
    Platform::Button& buy = AddButton(world, "Button Product " + std::to_string(number), c, {165.f, 60.f},
                                      {260.f, 84.f}, "button", product.price, 42);
    OnlyButtonsTakeThePointer(card);
    return buy;
}

// Built visible and hidden by the page's Awake. "Text Confirm" stays empty here because
// CoinShopPage::Choose writes the product into it each time it opens the dialog.
void Dialog(Platform::World& world, Transform& root, CoinShopPage& page) {
    const glm::vec2 design = Platform::CanvasView::kDesign;
    SceneObject& dialog = Place(world, "Confirm Dialog", root, design * 0.5f, design);
    // Its own backdrop: the cards beneath take no click while it asks.
    AddImage(dialog, "page_dim").color = {0.f, 0.f, 0.f, 0.45f};
    SceneObject& box = Place(world, "Confirm Panel", dialog.transform(), design * 0.5f, kDialogSize);
    AddImage(box, kCardBacking);
    Transform& b = box.transform();
    Line(world, b, "Label Confirm", {500.f, 395.f}, {900.f, 70.f}, "Lobster", 60, kGold, "Buy coins?");
    page.dialogText = &Line(world, b, "Text Confirm", {500.f, 300.f}, {920.f, 60.f}, "DejaVu Sans Bold", 36, kWhite);
    Line(world, b, "Text Sandbox", {500.f, 215.f}, {920.f, 50.f}, "DejaVu Sans", 30, kNoticeColor,
         "Sandbox store: no real money is charged.");
    page.confirmButton = &AddButton(world, "Button Confirm", b, {320.f, 90.f}, {300.f, 96.f}, "button", "BUY", 48);
    page.cancelButton = &AddButton(world, "Button Cancel", b, {680.f, 90.f}, {300.f, 96.f}, "button", "CANCEL", 48);
    // Only the box is passed, not the whole dialog, so the dialog's full-size backdrop goes on
    // taking the clicks that miss the buttons.
    OnlyButtonsTakeThePointer(box);
    page.dialog = &dialog;
}

}  // namespace

CoinShopPage& BuildCoinShop(Platform::World& world, const std::vector<Platform::CoinProduct>& products) {
    SceneObject& canvas = Platform::CreateCanvasRoot(world, "Shop Canvas");
    Transform& c = canvas.transform();
    const glm::vec2 design = Platform::CanvasView::kDesign;
    SceneObject& root = Place(world, "Coin Shop", c, design * 0.5f, design);
    // The shop is added before the page, whose Start counts on the shop's start having placed the
    // focus already.
    shop& coins = *root.AddComponent<shop>();
    CoinShopPage& page = *root.AddComponent<CoinShopPage>();
    page.coinShop = &coins;
    Transform& r = root.transform();

    // Over the scene beneath, it takes every click meant for it.
    Platform::Image& backdrop = AddImage(Place(world, "Shop Backdrop", r, design * 0.5f, design), "page_dim");
    backdrop.color = {0.f, 0.f, 0.f, CoinShopPage::kBackdropAlpha};
    page.backdrop = &backdrop;

    SceneObject& panel = Place(world, "Coin Shop Panel", r, design * 0.5f, kPanelSize);
    AddImage(panel, kCardBacking);
    page.panel = &panel;
    Transform& p = panel.transform();
    Line(world, p, "Label Coin Shop", {kPanelSize.x * 0.5f, kTitleY}, {800.f, 110.f}, "Lobster", 90, kGold,
         "Coin Shop");
    AddImage(Place(world, "Coin", p, {1230.f, kTitleY}, {52.f, 52.f}), kCoinIcon).preserveAspect = true;
    // The read-out's left edge is at 1400 - 120 = 1280, clear of the coin, which ends at 1256.
    // Aligned left, the figure grows away from the coin.
    page.balanceText =
        &Line(world, p, "Text Shop Coins", {1400.f, kTitleY}, {240.f, 60.f}, "DejaVu Sans Bold", 40, kWhite);
    page.balanceText->alignment = Platform::Alignment::MiddleLeft;
    // Why the game opened the shop, when it did: between the title and the cards.
    page.reasonText = &Line(world, p, "Text Shop Reason", {kPanelSize.x * 0.5f, kReasonY}, {1400.f, 50.f},
                            "DejaVu Sans Bold", 36, kNoticeColor);

    const std::size_t count = products.size();
    // Rounds up: 4 products give (4 + 3) / 4 = 1 row, 5 give 2. An empty catalogue gives 0 rows
    // and the loop does not run.
    const std::size_t rows = (count + kCardsPerRow - 1) / kCardsPerRow;
    const float scale = rows > 1 ? 0.62f : 1.f;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t row = i / kCardsPerRow;
        // The number of cards in this row, so that a short last row is centred by itself. It is at
        // least 1 here, which keeps the unsigned `inRow - 1` below from wrapping.
        const std::size_t inRow = std::min(kCardsPerRow, count - row * kCardsPerRow);
        const float pitch = (kCardSize.x + kCardGap) * scale;
        // Offsets from the panel's centre: four cards at full size have a pitch of 366 and stand
        // at 231, 597, 963 and 1329. With five products the fifth is alone in its row and stands
        // at 780.
        const float x = kPanelSize.x * 0.5f + (static_cast<float>(i % kCardsPerRow) - (inRow - 1) * 0.5f) * pitch;
        // Two rows lie evenly above and below kCardsY: (440 * 0.62 + 36) / 2 = 154.4, so at 554.4
        // and 245.6.
        const float y =
            rows > 1 ? kCardsY + (row == 0 ? 1.f : -1.f) * (kCardSize.y * scale + kCardGap) * 0.5f : kCardsY;
        // The page finds a product by its index in this list, which follows the catalogue, while
        // the object names count from 1.
        page.products.push_back({products[i].id, &Card(world, p, {x, y}, scale, products[i], i + 1)});
    }
    if (products.empty())
        Line(world, p, "Text Shop Closed", {kPanelSize.x * 0.5f, kCardsY}, {1200.f, 80.f}, "DejaVu Sans Bold", 40,
             kWhite, "The store has no coins for sale right now.");
    page.closeButton =
        &AddButton(world, "Button Close", p, {kPanelSize.x * 0.5f, 90.f}, {300.f, 96.f}, "button", "CLOSE", 48);
    // Made after the cards so that it is drawn over them. The line is its child, so moving the
    // plate carries the text along.
    SceneObject& plate = Place(world, "Credit Plate", p, {kPanelSize.x * 0.5f, kCardsY + 40.f}, {620.f, 120.f});
    page.creditPlate = &AddImage(plate, "panel");
    page.creditText =
        &Line(world, plate.transform(), "Text Credited", {310.f, 60.f}, {600.f, 90.f}, "Lobster", 76, kGold);
    // Called once everything on the panel exists, since graphics added later would still take the
    // pointer.
    OnlyButtonsTakeThePointer(panel);
    Dialog(world, r, page);

    Platform::AudioSource& sound = *root.AddComponent<Platform::AudioSource>();
    sound.clip = Corvala::Slot::TeskSoundName(Corvala::Slot::TeskSound::Purchase);
    page.purchaseSound = &sound;
    // With nothing for sale the close button is the start, so keys or a pad still have somewhere
    // to stand.
    coins.DefaultStartButton = page.products.empty() ? page.closeButton : page.products.front().button;
    return page;
}
