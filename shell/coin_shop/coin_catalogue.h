#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/purchase/purchase_service.h"

// The coin products the sandbox store sells, from data/coins.json
// (docs/coin-shop.md). A product with a fault is left out, with one line per
// fault in `errors` naming the file, the product, the field and what was
// expected; the others stay, in file order.
struct CoinCatalogue {
    std::vector<Platform::CoinProduct> products;
    std::vector<std::string> errors;

    static constexpr std::size_t kMaxProducts = 8;
    // A catalogue file holds at most this much.
    static constexpr std::size_t kFileBytes = 1 << 16;

    static CoinCatalogue Load(const std::filesystem::path& file);
    // `source` names the text in the errors.
    static CoinCatalogue Parse(std::string_view text, const std::string& source);
};
