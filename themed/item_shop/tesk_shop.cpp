/*
 * Runs the shop from opening through purchase to closing. Activate builds the cards on the first
 * opening, drops the window and mascot in and takes the focus; Deactivate fades the backdrop, and
 * _Deactivate hides the shop when that fade ends. A press on a card reaches Buy, which stores the
 * item and the payment together, then redraws the views from the ledger and owned_. The mascot's
 * lines wait in Talk and appear through Say, and Update picks its pose from the balloon and the
 * time since a purchase.
 */
#include "themed/item_shop/tesk_shop.h"

#include <algorithm>

#include "platform/core/number_text.h"
#include "platform/render3d/camera_shake.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/tween/motion.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fades.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/game_info.h"
#include "engine/machine/ravvel.h"
#include "engine/symbols/symbol_manager.h"
#include "engine/util/lang.h"
#include "engine/util/util.h"
#include "themed/game/tesk.h"
#include "themed/popups/popup_effects.h"
#include "themed/save/saved_state.h"
#include "themed/item_shop/tesk_symbol.h"

namespace Corvala::Slot {

namespace {

using Platform::Ease;

// Silent without a machine, so callers need no check of their own.
void Play(const Tesk* tesk, TeskSound sound) {
    if (tesk) tesk->assets.Play(sound);
}

// Pops up to full size in the first tenth of its time, then holds: a line is
// read while it shows.
Platform::AnimationCurve PopIn() {
    // Each key is time, value and the two tangents. Stretched over the four seconds of kTalkTime,
    // the scale peaks at 1.08 after 0.4 s and settles at 1 after 0.64 s.
    return Platform::AnimationCurve(
        {{0.f, 0.f, 0.f, 14.f}, {0.1f, 1.08f, 0.f, 0.f}, {0.16f, 1.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}});
}

// Clears x and z as well, and the drops end at y 0: the window and the mascot must have their
// resting place at their parent's local origin.
void SetY(Platform::SceneObject& object, float y) { object.transform().SetLocalPosition({0.f, y, 0.f}); }

// The window and the mascot land with a bounce, or glide in where motion is reduced.
Ease Landing() { return Platform::Motion().reduced ? Ease::OutCubic : Ease::OutBounce; }

}  // namespace

// TeskShop

void TeskShop::Awake() {
    // The cards show what the balance pays for while the shop is shown.
    if (tesk && tesk->slot)
        connections_.Listen(tesk->slot->callbacks.onAddBalance, [this](const RavvelFramework::BalanceInfo&) {
            // A closed shop can skip this, since Activate refreshes before it shows anything.
            if (isOpen()) RefreshViews();
        });
    if (closeButton) connections_.Listen(closeButton->onClick, [this] { Deactivate(); });
    // The back key closes the shop when it is the top overlay.
    if (tesk)
        connections_.Listen(tesk->onBackWhileCovered, [this] {
            if (isOpen() && !Platform::Scenes().IsCovered(gameObject())) Deactivate();
        });
    if (mascotButton) connections_.Listen(mascotButton->onClick, [this] { Chat(); });
}

void TeskShop::OnDestroy() { connections_.DisconnectAll(); }

// Each weak reference the shop holds goes through the map, those inside items and shelfIcons_
// included; a new reference field needs its own line here.
void TeskShop::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(tesk);
    map.Remap(layoutItems);
    map.Remap(window);
    map.Remap(background);
    map.Remap(mascot);
    map.Remap(itemMold);
    for (ShopItemData& item : items) map.Remap(item.actor);
    map.Remap(closeButton);
    map.Remap(openButton);
    map.Remap(spinButton);
    map.Remap(mascotButton);
    map.Remap(mascotPicture);
    map.Remap(textBalance);
    map.Remap(shelf);
    map.Remap(shake);
    map.RemapEach(shelfIcons_);
}

// Without a ledger the balance reads 0, so an item with any cost shows as too dear.
int TeskShop::balance() const {
    const RavvelFramework::GameInfo* ledger = tesk && tesk->slot ? tesk->slot->gameInfo() : nullptr;
    return ledger ? ledger->balance : 0;
}

// Asked before each use of Platform::Prefs(): with no runtime, or in a game that keeps no
// progress, purchases live in owned_ alone.
bool TeskShop::keepsOwned() const { return tesk && tesk->keepsProgress && Platform::Runtime::HasCurrent(); }

bool TeskShop::isOpen() const { return gameObject().activeSelf(); }

const std::vector<std::string>& TeskShop::owned() const {
    // The store is read at most once. The flag is set even when nothing is kept, and from then on
    // owned_ is the only list consulted, with Buy replacing it after each purchase.
    if (!ownedLoaded_ && keepsOwned()) owned_ = StoredItems(Platform::Prefs());
    ownedLoaded_ = true;
    return owned_;
}

bool TeskShop::Owns(std::string_view id) const {
    const std::vector<std::string>& ids = owned();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A balloon counts as long as it hangs under the mascot, which is where Say puts its copies.
bool TeskShop::isTalking() const { return mascot && !mascot->GetComponentsInChildren<TeskEffectBalloon>().empty(); }

void TeskShop::KillMotion() {
    Platform::TweenManager& tweens = Platform::Tweens();
    // A close under way must not hide the shop it is reopened over.
    if (background) tweens.KillAll(background.Get());
    if (window) tweens.KillAll(&window->transform());
    if (mascot) tweens.KillAll(&mascot->transform());
    // Killed through its own handle: it shares its target with the lines waiting in Talk, and
    // killing by that target would drop those too.
    landing_.Kill();
}

void TeskShop::Activate() {
    // Comes before the shop is made active: on an opening from hidden, isOpen() is still false
    // here, so RefreshViews leaves the focus alone until the Select at the end.
    Refresh();
    KillMotion();
    gameObject().SetActive(true);
    Platform::Scenes().PushOverlay(gameObject());
    Play(tesk.Get(), TeskSound::Click);
    if (background) {
        background->color = {0.f, 0.f, 0.f, 0.f};
        Platform::Alpha(*background, kBackdropAlpha, kOpenFade);
    }
    if (window) {
        SetY(*window, kDropHeight);
        Platform::LocalMoveY(window->transform(), 0.f, kWindowDrop).SetEase(Landing());
    }
    Play(tesk.Get(), TeskSound::WindowWhoosh);
    Platform::Weak<TeskShop> self = this;
    // Timed to the window's first touch: a standard out-bounce first reaches its end at 1/2.75 of
    // its time, about 0.36 s into the one second of kWindowDrop. The weak self covers a shop
    // destroyed before then.
    landing_ = RavvelFramework::Util::Tween(kLandingAt, {}, [self] {
                   if (!self) return;
                   Play(self->tesk.Get(), TeskSound::Impact);
                   if (self->shake) self->shake->Shake();
               }).SetTarget(*this);
    if (mascot) {
        SetY(*mascot, kDropHeight);
        Platform::LocalMoveY(mascot->transform(), 0.f, kMascotDrop).SetEase(Landing());
    }
    if (!talks.welcome_EN.empty()) Talk(talks.welcome_EN, kWelcomeDelay);
    // A card is bought by a press only once the player has moved onto it.
    Select(closeButton.Get());
}

void TeskShop::Deactivate() {
    // The backdrop's tween doubles as the busy mark: a close is ignored during the one-second
    // opening fade, and a second press during the 0.8 s closing fade does not start another close.
    if (!isOpen() || (background && Platform::Tweens().IsTweening(background.Get()))) return;
    Play(tesk.Get(), TeskSound::Click);
    Platform::Weak<TeskShop> self = this;
    if (background)
        Platform::Alpha(*background, 0.f, kCloseTime).OnComplete([self] {
            if (self) self->_Deactivate();
        });
    else
        _Deactivate();
    // Leaves through the bottom, from 0 to -1200, having come in from +1200. It takes as long as
    // the backdrop's fade, whose end hides the whole shop.
    if (window) Platform::LocalMoveY(window->transform(), -kDropHeight, kCloseTime).SetEase(Ease::InBack);
    // Back to spinning: the next Space spins, it does not reopen the shop.
    Select(spinButton ? spinButton.Get() : openButton.Get());
}

// The end of a close, reached from the backdrop's fade or at once when there is no backdrop. Until
// it runs, isOpen() stays true and the overlay stays pushed.
void TeskShop::_Deactivate() {
    gameObject().SetActive(false);
    Platform::Scenes().PopOverlay(gameObject());
}

void TeskShop::Buy(const ShopItemData& item) {
    RavvelFramework::GameInfo* ledger = tesk && tesk->slot ? tesk->slot->gameInfo() : nullptr;
    // A balance equal to the cost is enough: 500 coins buy an item of 500 and leave 0. Owns also
    // makes sure the stored list is loaded before it is copied below.
    if (!ledger || Owns(item.id) || ledger->balance < item.cost) {
        Play(tesk.Get(), TeskSound::Beep);
        return;
    }
    // Worked on as a copy, so that owned_ still holds the old list if the save is refused.
    std::vector<std::string> bought = owned();
    bought.push_back(item.id);
    // The item and the coins that paid for it reach the store in one commit
    // (the controller saves the balance as it changes).
    const auto pay = [&] {
        if (keepsOwned()) StoreItems(Platform::Prefs(), bought);
        ledger->AddBalance(-item.cost, nullptr);
    };
    // With nothing to keep, pay runs directly and counts as a success; otherwise the store's
    // answer decides.
    const bool kept = keepsOwned() ? Platform::Prefs().Transaction(pay) : (pay(), true);
    if (!kept) {
        // Refused: the coins go back and the item stays unsold; the screen says the save failed.
        if (RavvelFramework::GameInfo* now = tesk && tesk->slot ? tesk->slot->gameInfo() : nullptr)
            now->AddBalance(item.cost, nullptr);
        Play(tesk.Get(), TeskSound::Beep);
        Refresh();
        return;
    }
    // Must come before the Refresh below, which asks Owns for the badges and takes the focus off
    // the card that has just become unavailable.
    owned_ = std::move(bought);
    Talk(talks.bought_EN, kBoughtDelay);
    happyLeft_ = kHappyTime;
    Play(tesk.Get(), TeskSound::Purchase);
    Refresh();
}

void TeskShop::Refresh() {
    BuildViews();
    RefreshViews();
}

void TeskShop::BuildViews() {
    // The mold's active flag marks whether the cards are built: it is cleared below, so later
    // calls return here. Items must therefore be filled in before the first opening; one added
    // later gets no card.
    if (!itemMold || !itemMold->gameObject().activeSelf() || !layoutItems) return;
    Platform::Transform& parent = layoutItems->transform();
    for (std::size_t i = 0; i < items.size(); ++i) {
        TeskShopItem& card = RavvelFramework::Util::InstantiateAt(*itemMold, parent);
        card.gameObject().SetName("Item " + items[i].id);
        // The names scripts and tests click, in catalogue order.
        if (card.button) card.button->gameObject().SetName("Button Item " + std::to_string(i + 1));
        // Hands over the element itself, not a copy, because ApplyData writes the card into its
        // actor, through which RefreshViews and LinkNavigation find it.
        card.ApplyData(items[i], *this);
    }
    // Only after the loop, as the cards are cloned from the mold while it is active.
    itemMold->gameObject().SetActive(false);
    layoutItems->SetLayout();
    if (!shelf) return;
    // A picture of every item on the shelf, shown once it is owned.
    for (const ShopItemData& item : items) {
        Platform::SceneObject& icon = world().CreateObject("Owned " + item.id, &shelf->transform());
        Platform::Image& image = *icon.AddComponent<Platform::Image>();
        image.sprite = item.sprite;
        image.preserveAspect = true;
        image.raycastTarget = false;
        // One entry per item in the same order: RefreshViews pairs icons with items by index.
        shelfIcons_.emplace_back(&icon);
    }
}

void TeskShop::RefreshViews() {
    const int coins = balance();
    // The cards go first, because each one's Refresh sets whether its button is interactable,
    // which LinkNavigation and the focus check below both read.
    for (const ShopItemData& item : items)
        if (TeskShopItem* card = item.actor.Get()) card->Refresh(coins >= item.cost, Owns(item.id));
    if (textBalance) textBalance->text = Platform::GroupedNumber(coins);
    bool shelved = false;
    // Bounded by both lists, since there are no icons at all when the shop has no shelf.
    for (std::size_t i = 0; i < shelfIcons_.size() && i < items.size(); ++i)
        if (shelfIcons_[i]) {
            shelfIcons_[i]->SetActive(Owns(items[i].id));
            shelved = shelved || Owns(items[i].id);
        }
    // An empty shelf is not shown.
    if (shelf) shelf->SetActive(shelved);
    if (auto* grid = shelf ? shelf->GetComponent<Platform::GridLayoutGroup>() : nullptr) grid->SetLayout();
    LinkNavigation();
    // A card just bought gives up the focus, which stays in the shop, on no other card.
    auto* events = isOpen() ? world().FindComponent<Platform::EventSystem>() : nullptr;
    if (events && (!events->currentSelected() || !events->currentSelected()->interactable)) Select(closeButton.Get());
}

// The arrows and the pad move among the shop's own buttons only, past the
// cards of owned items.
void TeskShop::LinkNavigation() {
    using Mode = Platform::Selectable::NavigationMode;
    std::vector<Platform::Selectable*> buttons;
    for (const ShopItemData& item : items) {
        TeskShopItem* card = item.actor.Get();
        Platform::Button* button = card ? card->button.Get() : nullptr;
        if (!button) continue;
        // An owned card's button is taken out of navigation as well as left off the list.
        button->navigation.mode = button->interactable ? Mode::Automatic : Mode::None;
        if (button->interactable) buttons.push_back(button);
    }
    // Added last and whatever the cards' state, so a shop with everything bought still has a
    // button to land on.
    if (closeButton) buttons.push_back(closeButton.Get());
    Platform::EventSystem::KeepNavigationWithin(buttons);
}

void TeskShop::Select(Platform::Button* button) {
    if (!button) return;
    if (auto* events = world().FindComponent<Platform::EventSystem>()) events->SetSelectedGameObject(button);
}

void TeskShop::Talk(const std::string& en, float delay) {
    Platform::Weak<TeskShop> self = this;
    // The line is captured by value, as the caller's string may be gone when the delay ends; Chat
    // passes a temporary. Even a delay of 0 goes through the tween.
    RavvelFramework::Util::Tween(delay, {}, [self, en] {
        if (self) self->Say(en);
    }).SetTarget(*this);
}

void TeskShop::Say(const std::string& en) {
    const TeskEffectBalloon* balloon = tesk ? tesk->assets.tweens.effectBalloon.Get() : nullptr;
    if (!balloon || !mascot) return;
    // One balloon at a time: the new line takes over from the one still showing.
    for (TeskEffectBalloon* shown : mascot->GetComponentsInChildren<TeskEffectBalloon>())
        world().Destroy(shown->gameObject());
    // The template is only read; the copy is what changes. It has to be switched on, because
    // templates such as BuildBalloon's are left inactive.
    TeskEffectBalloon& said = RavvelFramework::Util::InstantiateAt(*balloon, mascot->transform());
    said.gameObject().SetActive(true);
    said.moveY = -kBalloonRise;
    said.easeScale = PopIn();
    Play(tesk.Get(), TeskSound::Meow);
    said.SetPos(0.f, 100.f).Play(Corvala::Lang::Get(en), kTalkTime);
}

void TeskShop::Chat() {
    // Presses while a balloon shows are dropped, whereas the welcome and purchase lines skip this
    // check and replace it.
    if (isTalking() || !tesk || !tesk->slot || !tesk->slot->symbolManager) return;
    std::vector<const TeskSymbol*> chatty;
    // Symbols of other types are passed over. The draw is per symbol, not per line, so one with
    // ten lines comes up no more often than one with a single line.
    for (const RavvelFramework::Symbol* symbol : tesk->slot->symbolManager->symbols)
        if (const auto* s = dynamic_cast<const TeskSymbol*>(symbol)) chatty.push_back(s);
    if (chatty.empty()) return;
    Talk(chatty[static_cast<std::size_t>(Platform::Rng().Below(chatty.size()))]->GetRandomTalk(), 0.f);
}

void TeskShop::Update() {
    happyLeft_ = std::max(0.f, happyLeft_ - Platform::Time().deltaTime());
    if (!mascotPicture) return;
    // Happy wins over talking: after a purchase the mascot beams for 1.2 s although its line
    // starts after 0.1 s, then talks for as long as the balloon remains.
    const char* pose = happyLeft_ > 0.f ? kPoseHappy : isTalking() ? kPoseTalk : kPoseIdle;
    if (mascotPicture->sprite != pose) mascotPicture->sprite = pose;
}

// TeskShopItem

void TeskShopItem::ApplyData(TeskShop::ShopItemData& record, TeskShop& shop) {
    // Set before the copy below, so that data carries the actor too.
    record.actor = this;
    data = record;
    // Drops the previous binding, so a card bound again does not buy twice on one press.
    connections_.DisconnectAll();
    if (!button) return;
    Platform::Weak<TeskShop> owner = &shop;
    Platform::Weak<TeskShopItem> self = this;
    connections_.Listen(button->onClick, [owner, self] {
        // Buys from the card's own copy of the record; a later change to the shop's items reaches
        // it only through another ApplyData.
        if (owner && self) owner->Buy(self->data);
    });
}

void TeskShopItem::Refresh(bool canAfford, bool owned) {
    if (textName) textName->text = Corvala::Lang::Get(data.name_EN);
    if (textHint) textHint->text = Corvala::Lang::Get(data.hint_EN);
    if (textCost) {
        textCost->text = Platform::GroupedNumber(data.cost);
        // An owned item keeps the valid colour even when the balance is now below its cost.
        textCost->color = canAfford || owned ? colorValid : colorInvalid;
    }
    if (icon) icon->sprite = data.sprite;
    if (ownedBadge) ownedBadge->SetActive(owned);
    // Only ownership disables the button. One that is too dear can still be pressed, and Buy
    // answers with the beep.
    if (button) button->interactable = !owned;
    if (textButton) textButton->text = owned ? "OWNED" : "BUY";
}

void TeskShopItem::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(textName);
    map.Remap(textHint);
    map.Remap(textCost);
    map.Remap(icon);
    map.Remap(button);
    map.Remap(bg);
    map.Remap(ownedBadge);
    map.Remap(textButton);
}

void TeskShopItem::OnDestroy() { connections_.DisconnectAll(); }

}  // namespace Corvala::Slot
