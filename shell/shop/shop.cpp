#include "shell/shop/shop.h"

#include <string>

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

namespace {

std::string BalanceKey() {
    return Corvala::Slot::ProgressKey(Corvala::Slot::kSaveId, Corvala::Slot::SavedKeys::Balance);
}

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
    // In the machine the controller saves the new balance as the ledger
    // announces it, inside this group: the coins and the mark share one commit.
    const bool kept = Platform::Prefs().Transaction([&] {
        PurchaseSuccsess(purchase.coins);
        if (purchases) purchases->MarkCredited(purchase.transactionId);
    });
    if (kept) onCredited.Raise(purchase.coins);
}

int shop::Balance() const {
    if (const RavvelFramework::Ravvel* machine = ShownMachine(world())) return machine->gameInfo()->balance;
    return Platform::Prefs().GetInt(BalanceKey(), 0);
}

void shop::PurchaseSuccsess(int Reward) {
    Platform::Log::Info("Rewarded: " + std::to_string(Reward));
    if (RavvelFramework::Ravvel* machine = ShownMachine(world())) {
        const int balance = machine->gameInfo()->balance;
        machine->updateBalance(RavvelFramework::Util::SaturatedAdd(balance, Reward) - balance);
    } else {
        Platform::PreferenceStore& store = Platform::Prefs();
        store.SetInt(BalanceKey(), RavvelFramework::Util::SaturatedAdd(store.GetInt(BalanceKey(), 0), Reward));
        if (Platform::SceneObject* text = world().Find("Text Balance"))
            if (auto* refresh = text->GetComponent<RefreshBalance>()) refresh->Refresh();
    }
    // A crediting object without buttons of its own leaves the focus where it is.
    if (DefaultStartButton) Focus(DefaultStartButton.Get());
}

void shop::Exit() {
    // A keyboard counts as a controller here: the focus must not vanish with the shop.
    if (!Platform::Input().connectedControllers().empty() || KeepsFocus()) FocusNamed("Button Play");
    Platform::Scenes().Unload("Shop");
}

void RefreshBalance::Refresh() {
    if (auto* text = gameObject().GetComponent<Platform::Text>())
        text->text = std::to_string(Platform::Prefs().GetInt(BalanceKey(), 0));
}
