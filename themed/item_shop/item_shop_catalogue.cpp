/*
 * Reads the item shop's catalogue from a JSON file and checks it on the way. LoadShopCatalogue
 * fetches the text and hands it to ParseShopCatalogue, whose helpers fill the catalogue field by
 * field. A bad field does not stop them: they add to one shared list of errors, so a single run
 * can report several faults. If that list is not empty at the end, the catalogue is emptied, so a
 * caller gets a whole one or none.
 */
#include "themed/item_shop/item_shop_catalogue.h"

#include <climits>
#include <optional>

#include "platform/data/data_file.h"
#include "platform/data/json_lists.h"
#include "platform/data/json_reader.h"
#include "themed/save/saved_state.h"

namespace Corvala::Slot {

namespace {

using nlohmann::json;
using Platform::JsonReader;
using Object = JsonReader::Object;

// A cost of 0 is refused, and so is a number too large for the int it is stored in.
constexpr Platform::Limits kCost{1, INT_MAX};
// Larger files are no catalogue; refused before they are read whole.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// A text that must say something.
void ReadText(JsonReader& reader, Object& object, std::string_view key, std::string& out) {
    const json* value = object.Get(key, true);
    if (!value) return;
    // The type is tested first, since get throws when asked for a string from a value that is not
    // one.
    if (!value->is_string() || value->get<std::string>().empty())
        reader.Expected(object.PathOf(key), "a text that is not empty", *value);
    else
        out = value->get<std::string>();
}

void ReadItem(JsonReader& reader, const json& value, const std::string& path, ShopCatalogueItem& item) {
    Object object(reader, value, path);
    if (!object.valid()) return;
    if (const json* id = object.Get("id", true)) {
        if (id->is_string() && IsItemId(id->get<std::string>()))
            item.id = id->get<std::string>();
        else
            reader.Expected(object.PathOf("id"), "an id of a-z, 0-9 and _", *id);
    }
    ReadText(reader, object, "name", item.name);
    // Unlike the name, the hint is not put through ReadText, which turns down an empty text.
    object.Read("hint", item.hint, true);
    object.Read("cost", item.cost, kCost, true);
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
    // Asked for without the required flag: a file may leave the chat lines out, and TalksOf then
    // gives an empty list whatever the symbol.
    const json* value = root.Get("symbolTalks");
    if (!value) return;
    Object symbols(reader, *value, root.PathOf("symbolTalks"));
    if (!symbols.valid()) return;
    for (const auto& [name, lines] : value->items()) {
        std::vector<std::string>& talks = catalogue.symbolTalks[name];
        Platform::ReadList(reader, symbols, name, false, {"a list", 0, 100}, [&](const json& line, const std::string& path) {
            if (line.is_string() && !line.get<std::string>().empty())
                talks.push_back(line.get<std::string>());
            else
                reader.Expected(path, "a text that is not empty", line);
        });
    }
}

}  // namespace

const std::vector<std::string>& ShopCatalogue::TalksOf(std::string_view symbol) const {
    // Static, because the caller gets a reference that has to outlive this call.
    static const std::vector<std::string> kNone;
    const auto it = symbolTalks.find(symbol);
    return it == symbolTalks.end() ? kNone : it->second;
}

ShopCatalogueLoad ParseShopCatalogue(std::string_view text, const std::string& source) {
    ShopCatalogueLoad load;
    const std::optional<json> document = Platform::ParseJson(text, source, load.errors);
    if (!document) return load;
    JsonReader reader(source, load.errors);
    {
        // Root lives in a block of its own, so it is gone before the errors are looked at below,
        // and nothing its destructor might report is missed.
        Object root(reader, *document, "");
        if (!root.valid()) return load;
        const Platform::NamedList items{"items", {"a list", 0, ShopCatalogue::kMaxItems}, "item", "id"};
        Platform::ReadNamedList<ShopCatalogueItem>(
            reader, root, items, ReadItem,
            [&](ShopCatalogueItem&& item) { load.catalogue.items.push_back(std::move(item)); });
        ReadTalks(reader, root, load.catalogue);
        ReadSymbolTalks(reader, root, load.catalogue);
    }
    // One bad cost among ten items is enough to drop all ten, along with the talks.
    if (!load.errors.empty()) load.catalogue = {};
    return load;
}

ShopCatalogueLoad LoadShopCatalogue(const std::filesystem::path& file) {
    ShopCatalogueLoad load;
    if (const auto text = Platform::ReadDataFile(file, "shop catalogue", kMaxFileBytes, load.errors))
        return ParseShopCatalogue(*text, file.string());
    return load;
}

}  // namespace Corvala::Slot
