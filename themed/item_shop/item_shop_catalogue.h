#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Corvala::Slot {

// One item of the item shop as its data file gives it; the picture is
// "shop_item_" + id.
struct ShopCatalogueItem {
    std::string id;
    std::string name;
    std::string hint;
    int cost = 0;
};

// The item shop's data (docs/item-shop.md): the items in display order, the
// mascot's lines, and the chat lines of each machine symbol by its name.
struct ShopCatalogue {
    static constexpr std::size_t kMaxItems = 64;

    std::vector<ShopCatalogueItem> items;
    std::string welcome;
    std::string bought;
    std::map<std::string, std::vector<std::string>, std::less<>> symbolTalks;

    // The symbol's chat lines, empty when the file gives none.
    const std::vector<std::string>& TalksOf(std::string_view symbol) const;
};

// What reading a catalogue gave: the catalogue, whole, or one line per fault
// naming the file, the JSON path, the item and what was expected.
struct ShopCatalogueLoad {
    ShopCatalogue catalogue;
    std::vector<std::string> errors;
    explicit operator bool() const { return errors.empty(); }
};

ShopCatalogueLoad LoadShopCatalogue(const std::filesystem::path& file);
ShopCatalogueLoad ParseShopCatalogue(std::string_view text, const std::string& source);

}  // namespace Corvala::Slot
