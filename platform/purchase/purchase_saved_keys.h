#pragma once

#include "platform/purchase/purchase_service.h"
#include "platform/purchase/sandbox_purchase_service.h"
#include "platform/store/saved_key.h"

namespace Platform {

// The keys the coin purchases keep.
inline constexpr SavedKey kPurchaseSavedKeys[] = {
    // "purchase_" + transaction id: a completed coin purchase, "pending" or
    // "credited", with its product and coins (docs/coin-shop.md).
    {PurchaseService::kRecordPrefix, StoredAs::String, 0, ""},
    // How many purchases the sandbox store has made, for the next transaction id.
    {SandboxPurchaseService::kCountKey, StoredAs::Int, 0},
};

}  // namespace Platform
