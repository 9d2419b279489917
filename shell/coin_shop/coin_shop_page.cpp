/*
 * Runs the open shop, from a click on a product to the display of its credit. A click leads to
 * Choose, which opens the confirmation in the sandbox and otherwise buys directly; Confirm passes
 * the purchase on to the service. The result does not come back from that call but through the
 * shop's onCredited, which ends in ShowCredit. The dialog's active state decides which buttons are
 * reachable, so each change of it is followed by LinkNavigation and then Select. Update handles
 * the back keys and brings back a focus that has strayed.
 */
#include "shell/coin_shop/coin_shop_page.h"

#include <algorithm>

#include "platform/core/number_text.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_rect.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/button.h"
#include "platform/ui/coin_flight.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fades.h"
#include "themed/view/reward_coins.h"
#include "themed/game/shop_reason.h"
#include "shell/focus/focus_handling.h"
#include "shell/notice/store_notice.h"
#include "shell/coin_shop/coin_shop.h"

namespace {

Platform::EventSystem* Events() { return Platform::CurrentWorld().FindComponent<Platform::EventSystem>(); }

}  // namespace

// The handlers keep a product's index rather than its button, so `products` must not be reordered
// or shortened in a way that changes their meaning afterwards.
void CoinShopPage::Awake() {
    for (std::size_t i = 0; i < products.size(); ++i)
        if (Platform::Button* button = products[i].button.Get())
            connections_.Listen(button->onClick, [this, i] { Choose(i); });
    if (closeButton) connections_.Listen(closeButton->onClick, [this] { Close(); });
    if (confirmButton) connections_.Listen(confirmButton->onClick, [this] { Confirm(); });
    if (cancelButton) connections_.Listen(cancelButton->onClick, [this] { Cancel(); });
    if (coinShop) connections_.Listen(coinShop->onCredited, [this](int coins) { ShowCredit(coins); });
    if (dialog) dialog->SetActive(false);
    if (Platform::SceneObject* credit = CreditObject()) {
        // Read before the first credit moves the object, so each rise can start again from the
        // same place.
        creditRest_ = credit->transform().localPosition();
        credit->SetActive(false);
    }
}

void CoinShopPage::Start() {
    // The shop's own start has put the focus on the first product, or left none on a touch screen.
    if (backdrop) {
        // The layout builds the backdrop at its final alpha; it is cleared here so that the fade
        // has somewhere to start.
        backdrop->color.a = 0.f;
        Platform::Alpha(*backdrop, kBackdropAlpha, kOpenTime);
    }
    if (panel) {
        panel->transform().SetLocalScale(glm::vec3(0.92f));
        // OutBack runs slightly past full size before it settles at 1.
        Platform::Scale(panel->transform(), 1.f, kOpenTime).SetEase(Platform::Ease::OutBack);
    }
    RefreshBalance();
    LinkNavigation();
    if (reasonText) reasonText->text = Corvala::Slot::TakeShopReason();
}

// The handlers hold a bare `this`, so they must be gone before the page is.
void CoinShopPage::OnDestroy() { connections_.DisconnectAll(); }

// Points the references at the copy's own objects when the shop is cloned. A new weak reference to
// a part of the shop needs its line here too.
void CoinShopPage::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(coinShop);
    for (Product& product : products) map.Remap(product.button);
    map.Remap(closeButton);
    map.Remap(backdrop);
    map.Remap(reasonText);
    map.Remap(panel);
    map.Remap(balanceText);
    map.Remap(creditText);
    map.Remap(creditPlate);
    map.Remap(purchaseSound);
    map.Remap(dialog);
    map.Remap(dialogText);
    map.Remap(confirmButton);
    map.Remap(cancelButton);
}

bool CoinShopPage::confirming() const { return dialog && dialog->activeSelf(); }

// Looks the product up again by its id at each click, so one the service no longer knows, or a
// missing service, makes the click do nothing.
void CoinShopPage::Choose(std::size_t product) {
    Platform::PurchaseService* purchases = Platform::Purchases();
    const Platform::CoinProduct* sold =
        purchases && product < products.size() ? purchases->FindProduct(products[product].id) : nullptr;
    if (!sold) return;
    if (!purchases->IsSandbox() || !dialog) {
        // A purchase the store cannot record is not taken; the notice line says why.
        if (StoreTakesPurchases()) purchases->Purchase(sold->id);
        return;
    }
    // Set before the dialog opens, as Confirm and Cancel both read it.
    chosen_ = product;
    if (dialogText)
        dialogText->text = sold->title + ": " + Platform::GroupedNumber(sold->coins) + " coins (" + sold->price + ")";
    dialog->SetActive(true);
    // Must follow SetActive: Reachable asks confirming(), and would otherwise still return the
    // products.
    LinkNavigation();
    Select(confirmButton.Get());
}

// Closes the dialog before buying, so a second press finds confirming() false and cannot buy
// again.
void CoinShopPage::Confirm() {
    if (!confirming()) return;
    dialog->SetActive(false);
    LinkNavigation();
    Select(chosen_ < products.size() ? products[chosen_].button.Get() : nullptr);
    // A purchase the store cannot record is not taken; the notice line says why.
    if (!StoreTakesPurchases()) return;
    if (Platform::PurchaseService* purchases = Platform::Purchases(); purchases && chosen_ < products.size())
        purchases->Purchase(products[chosen_].id);
}

void CoinShopPage::Cancel() {
    if (!confirming()) return;
    dialog->SetActive(false);
    LinkNavigation();
    Select(chosen_ < products.size() ? products[chosen_].button.Get() : nullptr);
}

void CoinShopPage::Close() {
    // Set before Exit, which moves the focus to a button outside the shop; without it Update could
    // pull the focus back.
    closing_ = true;
    if (coinShop) coinShop->Exit();
}

void CoinShopPage::Back() {
    if (confirming())
        Cancel();
    else
        Close();
}

void CoinShopPage::Update() {
    // Keys go to the top overlay only.
    if (Platform::Scenes().IsCovered(gameObject())) return;
    const Platform::InputState& in = Platform::Input();
    if (in.GetKeyDown(Platform::Key::Escape) || in.GetButtonDown(Platform::PadButton::B) ||
        in.GetButtonDown(Platform::PadButton::Back)) {
        Back();
        return;
    }
    // Nothing beneath the shop may take the focus while it is open.
    Platform::EventSystem* events = Events();
    // An empty selection is left alone; only one that has strayed is corrected. While the
    // confirmation is open a product button counts as strayed too, and the focus then goes to the
    // first of the dialog's buttons.
    if (closing_ || !events || !events->currentSelected() || !KeepsFocus()) return;
    const std::vector<Platform::Selectable*> reachable = Reachable();
    if (std::find(reachable.begin(), reachable.end(), events->currentSelected()) == reachable.end() &&
        !reachable.empty())
        Select(reachable.front());
}

// The buttons the arrows move among: the confirmation's while it is open, else the products and the close button.
std::vector<Platform::Selectable*> CoinShopPage::Reachable() const {
    // The order matters to Update, which falls back on the first entry.
    std::vector<Platform::Selectable*> buttons;
    if (confirming()) {
        for (Platform::Button* b : {confirmButton.Get(), cancelButton.Get()})
            if (b) buttons.push_back(b);
        return buttons;
    }
    for (const Product& product : products)
        if (product.button) buttons.push_back(product.button.Get());
    if (closeButton) buttons.push_back(closeButton.Get());
    return buttons;
}

// Explicit links among the reachable buttons, so the arrows never leave them.
void CoinShopPage::LinkNavigation() {
    if (!KeepsFocus()) return;
    Platform::EventSystem::KeepNavigationWithin(Reachable());
}

void CoinShopPage::Select(Platform::Selectable* selectable) {
    // Null leaves the selection as it is rather than clearing it, so callers can pass a button
    // that may be gone.
    if (!selectable || !KeepsFocus()) return;
    if (Platform::EventSystem* events = Events()) events->SetSelectedGameObject(selectable);
}

void CoinShopPage::RefreshBalance() {
    if (balanceText && coinShop) balanceText->text = Platform::GroupedNumber(coinShop->Balance());
}

// Expects the coins to be in the balance already. The read-out is set at once, so it is right even
// when no coins fly.
void CoinShopPage::ShowCredit(int coins) {
    RefreshBalance();
    // The coins fly from the product bought to the read-out, which counts them in as they land.
    Platform::Button* bought = chosen_ < products.size() ? products[chosen_].button.Get() : nullptr;
    if (balanceText && coinShop && coins > 0 && (bought || panel)) {
        const Platform::Transform& origin = bought ? bought->transform() : panel->transform();
        Platform::Transform& layer = panel ? panel->transform() : transform();
        // The count runs up to the new balance: with 1500 after a credit of 500 it goes from 1000
        // to 1500.
        const long long after = coinShop->Balance();
        Platform::FlyCoinsToText(world(), layer, Platform::WorldRect(origin).center(), *balanceText, after - coins,
                                 after, Corvala::Slot::RewardCoins(coins));
    }
    if (purchaseSound && Platform::Audio().HasClip(purchaseSound->clip)) purchaseSound->Play();
    Platform::SceneObject* credit = CreditObject();
    if (!credit) return;
    Platform::Transform& t = credit->transform();
    // A second credit may come while the first is still rising; the old movement must stop before
    // the position is set back.
    Platform::Tweens().KillAll(&t);
    creditText->text = "+" + Platform::GroupedNumber(coins) + " coins";
    credit->SetActive(true);
    t.SetLocalPosition(creditRest_);
    Platform::LocalMoveY(t, creditRest_.y + kCreditRise, kCreditShowTime).SetEase(Platform::Ease::OutCubic);
    // The fade can outlast the object, so its end holds a weak reference and checks it.
    Platform::Weak<Platform::SceneObject> shown = credit;
    for (Platform::Graphic* graphic :
         {static_cast<Platform::Graphic*>(creditText.Get()), static_cast<Platform::Graphic*>(creditPlate.Get())}) {
        if (!graphic) continue;
        // Stops an earlier fade as well, whose end would otherwise hide the new credit too soon.
        Platform::Tweens().KillAll(graphic);
        graphic->color.a = 1.f;
        // Plate and line fade separately, each on its own colour. They stay solid for 0.8 s and
        // fade for 0.8 s, ending together with the rise of 1.6 s.
        Platform::Alpha(*graphic, 0.f, kCreditShowTime * 0.5f)
            .SetDelay(kCreditShowTime * 0.5f)
            .SetEase(Platform::Ease::InSine)
            .OnComplete([shown] {
                if (shown) shown->SetActive(false);
            });
    }
}

Platform::SceneObject* CoinShopPage::CreditObject() const {
    if (Platform::Image* plate = creditPlate.Get()) return &plate->gameObject();
    return creditText ? &creditText->gameObject() : nullptr;
}
