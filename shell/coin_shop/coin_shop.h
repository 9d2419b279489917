#pragma once

#include <functional>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/purchase/purchase_service.h"
#include "platform/scene/component.h"

namespace Platform {
class Button;
}

// Credits coins where the balance lives at that moment: in the machine's
// ledger when the machine scene is open (the object "Ravvel for Tesk"),
// otherwise in the store. Completed purchases and the hourly reward pay
// through it; on the shop's page it also handles the focus and closing.
//
// From its first frame it is the purchase service's handler (the one made
// last, when several are there): a completed purchase is credited with
// PurchaseSuccsess and marked credited in the same store commit.
class shop : public Platform::Component {
public:
    // Gets the focus on a television (or with keys or a pad) and after every credit.
    Platform::Weak<Platform::Button> DefaultStartButton;
    // Raised with the coins of each purchase once they are credited and kept.
    Platform::Channel<int> onCredited;

    // Logs "Rewarded: N" and adds `Reward` coins, held at the largest int
    // rather than wrapping. In the machine the ledger announces them (the
    // panel counts up) and the game saves them at once; in the lobby the
    // store is written and "Text Balance" shows the new figure.
    void PurchaseSuccsess(int Reward);
    // Focus to "Button Play" when a game controller is connected, then unloads "Shop".
    void Exit();
    // Credits a completed purchase and marks it credited, in one store
    // commit. When the commit fails the purchase stays pending (paid at the
    // next start) and the coins leave the ledger again, with a line.
    void CreditPurchase(const Platform::CompletedPurchase& purchase);
    // PurchaseSuccsess(coins) and `alsoWrite` in one store commit; when the
    // commit fails the ledger gives the coins back and "Text Balance" shows
    // the stored figure again. True when kept.
    bool CreditInCommit(int coins, const std::function<void()>& alsoWrite);

    // The player's coins where they live now: the machine's ledger, else the store.
    int Balance() const;

protected:
    void Start() override;
    void OnDestroy() override { handling_.Release(); }

private:
    // "Text Balance" shows the stored balance again (outside the machine).
    void ShowBalance();
    Platform::PurchaseService::Handling handling_;
};

// Shows the stored balance in the text on its own object.
class RefreshBalance : public Platform::Component {
public:
    void Refresh();
};
