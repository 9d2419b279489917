/*
 * Sells a fixed product list and completes each purchase within the call to Purchase, which builds
 * a transaction id from the clock and a stored count and passes it to Complete.
 */
#include "platform/purchase/sandbox_purchase_service.h"

#include <climits>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "platform/time/local_clock.h"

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
    // Counted in a commit of its own: a count used up by a crash is simply skipped.
    const int count = store().GetInt(kCountKey, 0);
    // After INT_MAX the count restarts at 1 rather than overflowing.
    const int next = count < INT_MAX ? count + 1 : 1;
    // Stored before Complete runs, so a completion that fails still uses up its number.
    store().SetInt(kCountKey, next);
    const std::string id = fmt::format("sandbox-{}-{}", static_cast<long long>(clock_.Now()), next);
    return Complete({id, product->id, product->coins});
}

}  // namespace Platform
