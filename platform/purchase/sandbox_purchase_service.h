#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/purchase/purchase_service.h"

namespace Platform {

class LocalClock;

// The purchase service the game uses until a real store replaces it: it
// sells the products it is given and completes every purchase at once,
// without charging anything (the shop says so before each purchase).
// Transaction ids are "sandbox-" + 128 random bits in hex, so none comes
// back; the records of older ids ("sandbox-<time>-<count>") still read.
class SandboxPurchaseService : public PurchaseService {
public:
    // Where older versions counted their purchases for the transaction id; no longer written.
    static constexpr std::string_view kCountKey = "sandbox_purchases";
    static std::string NewTransactionId();

    SandboxPurchaseService(PreferenceStore& store, const LocalClock& clock, std::vector<CoinProduct> products);

    const std::vector<CoinProduct>& Products() const override { return products_; }
    bool Purchase(std::string_view productId) override;
    bool IsSandbox() const override { return true; }

private:
    const LocalClock& clock_;
    std::vector<CoinProduct> products_;
};

}  // namespace Platform
