#include "themed/item_shop/item_shop_catalogue.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/data/json_reader.h"
#include "themed/save/saved_state.h"

namespace Corvala::Slot {

namespace {

using nlohmann::json;
using RavvelFramework::JsonReader;
using Object = JsonReader::Object;

constexpr RavvelFramework::Limits kCost{1, INT_MAX};
// Larger files are no catalogue; refused before they are read whole.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// A text that must say something.
void ReadText(JsonReader& reader, Object& object, std::string_view key, std::string& out) {
    const json* value = object.Get(key, true);
    if (!value) return;
    if (!value->is_string() || value->get<std::string>().empty())
        reader.Expected(object.PathOf(key), "a text that is not empty", *value);
    else
        out = value->get<std::string>();
}

// Reads the list under `key`, handing each entry and its path to `each`.
template <class Each>
void ReadList(JsonReader& reader, Object& parent, std::string_view key, bool required, std::size_t most, Each&& each) {
    const json* list = parent.Get(key, required);
    if (!list) return;
    const std::string path = parent.PathOf(key);
    if (!list->is_array()) {
        reader.Expected(path, "a list", *list);
        return;
    }
    if (list->size() > most) {
        reader.Fail(path, "expected at most " + std::to_string(most) + " entries, got " + std::to_string(list->size()));
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) each((*list)[i], path + "/" + std::to_string(i));
}

std::optional<ShopCatalogueItem> ReadItem(JsonReader& reader, const json& value, const std::string& path) {
    Object object(reader, value, path);
    if (!object.valid()) return std::nullopt;
    const std::size_t before = reader.errorCount();
    ShopCatalogueItem item;
    if (const json* id = object.Get("id", true)) {
        if (id->is_string() && IsItemId(id->get<std::string>()))
            item.id = id->get<std::string>();
        else
            reader.Expected(object.PathOf("id"), "an id of a-z, 0-9 and _", *id);
    }
    ReadText(reader, object, "name", item.name);
    object.Read("hint", item.hint, true);
    object.Read("cost", item.cost, kCost, true);
    if (reader.errorCount() != before) return std::nullopt;
    return item;
}

void ReadTalks(JsonReader& reader, Object& root, ShopCatalogue& catalogue) {
    const json* value = root.Get("talks", true);
    if (!value) return;
    Object talks(reader, *value, root.PathOf("talks"));
    if (!talks.valid()) return;
    ReadText(reader, talks, "welcome", catalogue.welcome);
    ReadText(reader, talks, "bought", catalogue.bought);
}

void ReadSymbolTalks(JsonReader& reader, Object& root, ShopCatalogue& catalogue) {
    const json* value = root.Get("symbolTalks");
    if (!value) return;
    Object symbols(reader, *value, root.PathOf("symbolTalks"));
    if (!symbols.valid()) return;
    for (const auto& [name, lines] : value->items()) {
        std::vector<std::string>& talks = catalogue.symbolTalks[name];
        ReadList(reader, symbols, name, false, 100, [&](const json& line, const std::string& path) {
            if (line.is_string() && !line.get<std::string>().empty())
                talks.push_back(line.get<std::string>());
            else
                reader.Expected(path, "a text that is not empty", line);
        });
    }
}

}  // namespace

const std::vector<std::string>& ShopCatalogue::TalksOf(std::string_view symbol) const {
    static const std::vector<std::string> kNone;
    const auto it = symbolTalks.find(symbol);
    return it == symbolTalks.end() ? kNone : it->second;
}

ShopCatalogueLoad ParseShopCatalogue(std::string_view text, const std::string& source) {
    ShopCatalogueLoad load;
    const std::optional<json> document = RavvelFramework::ParseJson(text, source, load.errors);
    if (!document) return load;
    JsonReader reader(source, load.errors);
    {
        Object root(reader, *document, "");
        if (!root.valid()) return load;
        ReadList(reader, root, "items", true, ShopCatalogue::kMaxItems,
                 [&](const json& value, const std::string& path) {
                     const std::size_t before = load.errors.size();
                     std::optional<ShopCatalogueItem> item = ReadItem(reader, value, path);
                     // Each fault of an item names it too, where it has a readable id.
                     const auto id = value.is_object() ? value.find("id") : value.end();
                     if (id != value.end() && id->is_string())
                         for (std::size_t i = before; i < load.errors.size(); ++i)
                             load.errors[i] += " (item " + RavvelFramework::Quote(id->get<std::string>()) + ")";
                     if (!item) return;
                     for (std::size_t i = 0; i < load.catalogue.items.size(); ++i)
                         if (load.catalogue.items[i].id == item->id) {
                             reader.Fail(path + "/id", "expected an id no other item has, got " +
                                                           RavvelFramework::Quote(item->id) +
                                                           " again (first at /items/" + std::to_string(i) + ")");
                             return;
                         }
                     load.catalogue.items.push_back(std::move(*item));
                 });
        ReadTalks(reader, root, load.catalogue);
        ReadSymbolTalks(reader, root, load.catalogue);
    }
    if (!load.errors.empty()) load.catalogue = {};
    return load;
}

ShopCatalogueLoad LoadShopCatalogue(const std::filesystem::path& file) {
    const auto fault = [&](const std::string& what) {
        ShopCatalogueLoad load;
        load.errors.push_back(file.string() + ": " + what);
        return load;
    };
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return fault("cannot read the shop catalogue");
    if (size > kMaxFileBytes)
        return fault("expected a shop catalogue of at most " + std::to_string(kMaxFileBytes) + " bytes, got " +
                     std::to_string(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return fault("cannot read the shop catalogue");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return fault("cannot read the shop catalogue");
    return ParseShopCatalogue(text, file.string());
}

}  // namespace Corvala::Slot
