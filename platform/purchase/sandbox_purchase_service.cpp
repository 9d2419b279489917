#include "platform/purchase/sandbox_purchase_service.h"

#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"

namespace Platform {

SandboxPurchaseService::SandboxPurchaseService(PreferenceStore& store, const LocalClock& clock,
                                               std::vector<CoinProduct> products)
    : PurchaseService(store), clock_(clock), products_(std::move(products)) {}

bool SandboxPurchaseService::Purchase(std::string_view productId) {
    const CoinProduct* product = FindProduct(productId);
    if (!product) {
        Log::Write(fmt::format("Purchases: the sandbox store sells no product \"{}\"", productId));
        return false;
    }
    // True means recorded and queued, not yet credited: the coins follow when Deliver reaches a
    // handler.
    return Complete({NewTransactionId(), product->id, product->coins});
}

std::string SandboxPurchaseService::NewTransactionId() {
    // 128 random bits: no counter to reset or wrap, no clock to stand still.
    std::random_device entropy;
    std::string id = "sandbox-";
    // Padding each word to 8 digits gives every id 8 + 32 = 40 characters, within the 64
    // IsPurchaseId allows.
    for (int word = 0; word < 4; ++word) id += fmt::format("{:08x}", static_cast<std::uint32_t>(entropy()));
    return id;
}

}  // namespace Platform
