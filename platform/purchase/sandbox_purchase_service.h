#pragma once

#include <string_view>
#include <vector>

#include "platform/purchase/purchase_service.h"

namespace Platform {

class LocalClock;

// The purchase service the game uses until a real store replaces it: it
// sells the products it is given and completes every purchase at once,
// without charging anything (the shop says so before each purchase).
// Transaction ids are "sandbox-" + the local time in seconds + "-" + a
// count kept in the store, so none comes back, not even after a restart.
class SandboxPurchaseService : public PurchaseService {
public:
    // Purchases made so far, for the next transaction id.
    static constexpr std::string_view kCountKey = "sandbox_purchases";

    SandboxPurchaseService(PreferenceStore& store, const LocalClock& clock, std::vector<CoinProduct> products);

    const std::vector<CoinProduct>& Products() const override { return products_; }
    bool Purchase(std::string_view productId) override;
    bool IsSandbox() const override { return true; }

private:
    const LocalClock& clock_;
    std::vector<CoinProduct> products_;
};

}  // namespace Platform
