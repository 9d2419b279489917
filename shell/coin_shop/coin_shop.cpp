#include "shell/coin_shop/coin_shop.h"

#include <string>

#include "platform/core/number_text.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "engine/machine/ravvel.h"
#include "engine/util/util.h"
#include "themed/save/saved_state.h"
#include "shell/focus/focus_handling.h"
#include "shell/scene_names.h"

namespace {

// The machine of the machine scene, with its ledger; null elsewhere.
RavvelFramework::Ravvel* ShownMachine(const Platform::World& world) {
    Platform::SceneObject* object = world.Find("Ravvel for Tesk");
    auto* machine = object ? object->GetComponent<RavvelFramework::Ravvel>() : nullptr;
    return machine && machine->gameInfo() ? machine : nullptr;
}

}  // namespace

void shop::Start() {
    ApplyFocusHandling(gameObject(), DefaultStartButton.Get());
    if (Platform::PurchaseService* purchases = Platform::Purchases())
        handling_ =
            purchases->Handle([this](const Platform::CompletedPurchase& purchase) { CreditPurchase(purchase); });
}

void shop::CreditPurchase(const Platform::CompletedPurchase& purchase) {
    Platform::PurchaseService* purchases = Platform::Purchases();
    const bool kept = CreditInCommit(purchase.coins, [&] {
        if (purchases) purchases->MarkCredited(purchase.transactionId);
    });
    if (kept)
        onCredited.Raise(purchase.coins);
    else
        Platform::Log::Write("Purchases: could not credit transaction \"" + purchase.transactionId +
                             "\"; it stays pending, to be credited at the next start");
}

bool shop::CreditInCommit(int coins, const std::function<void()>& alsoWrite) {
    RavvelFramework::Ravvel* machine = ShownMachine(world());
    const int before = machine ? machine->gameInfo()->balance : 0;
    // In the machine the controller saves the new balance as the ledger
    // announces it, inside this group: the coins and the rest share one commit.
    const bool kept = Platform::Prefs().Transaction([&] {
        PurchaseSuccsess(coins);
        alsoWrite();
    });
    if (kept) return true;
    // Not in the store: the ledger and the read-out must not show the coins either.
    if (machine && ShownMachine(world()) == machine) machine->updateBalance(before - machine->gameInfo()->balance);
    ShowBalance();
    return false;
}

void shop::ShowBalance() {
    if (ShownMachine(world())) return;
    if (Platform::SceneObject* text = world().Find("Text Balance"))
        if (auto* refresh = text->GetComponent<RefreshBalance>()) refresh->Refresh();
}

int shop::Balance() const {
    if (const RavvelFramework::Ravvel* machine = ShownMachine(world())) return machine->gameInfo()->balance;
    return Corvala::Slot::StoredBalance(Platform::Prefs());
}

void shop::PurchaseSuccsess(int Reward) {
    Platform::Log::Info("Rewarded: " + std::to_string(Reward));
    if (RavvelFramework::Ravvel* machine = ShownMachine(world())) {
        const int balance = machine->gameInfo()->balance;
        machine->updateBalance(RavvelFramework::Util::SaturatedAdd(balance, Reward) - balance);
    } else {
        Platform::PreferenceStore& store = Platform::Prefs();
        Corvala::Slot::StoreBalance(store,
                                    RavvelFramework::Util::SaturatedAdd(Corvala::Slot::StoredBalance(store), Reward));
        ShowBalance();
    }
    // A crediting object without buttons of its own leaves the focus where it is.
    if (DefaultStartButton) Focus(DefaultStartButton.Get());
}

void shop::Exit() {
    // A keyboard counts as a controller here: the focus must not vanish with the shop.
    if (!Platform::Input().connectedControllers().empty() || KeepsFocus()) FocusNamed("Button Play");
    Platform::Scenes().Unload(SceneNames::kCoinShop);
}

void RefreshBalance::Refresh() {
    if (auto* text = gameObject().GetComponent<Platform::Text>())
        text->text = Platform::GroupedNumber(Corvala::Slot::StoredBalance(Platform::Prefs()));
}
