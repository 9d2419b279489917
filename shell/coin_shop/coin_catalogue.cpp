/*
 * Reads the coin products from a JSON file into a checked list. Load fetches the text and hands it
 * to Parse, which goes through the document and reads each product field by field. Faults are
 * collected in the catalogue's errors rather than thrown, so callers should look there as well as
 * at the products.
 */
#include "shell/coin_shop/coin_catalogue.h"

#include <climits>

#include <nlohmann/json.hpp>

#include "platform/data/data_file.h"
#include "platform/data/json_lists.h"
#include "platform/data/json_reader.h"

namespace {

using nlohmann::json;
using Platform::JsonReader;

// A picture's name as the sprite library knows it: a file stem, or its path below the assets folder.
bool IsPictureName(std::string_view text) {
    // Only ASCII letters, digits and three signs pass. A dot does not, so "coin_pack_1.png" is
    // refused: names go without extension.
    if (text.empty() || text.size() > 64) return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '/'))
            return false;
    return true;
}

// A required text that passes `accepts`.
template <class Accepts>
void ReadText(JsonReader& reader, JsonReader::Object& object, std::string_view key, std::string& out,
              const std::string& what, Accepts&& accepts) {
    // Without a value, `out` keeps what it had.
    const json* v = object.Get(key, true);
    if (!v) return;
    // The type is tested first because get_ref throws on a value that is not a string.
    if (v->is_string() && accepts(v->get_ref<const std::string&>()))
        out = v->get<std::string>();
    else
        reader.Expected(object.PathOf(key), what, *v);
}

// A fault in one field does not stop the reading, so a product with a bad title and a bad price
// gets both reported in one pass.
void ReadProduct(JsonReader& reader, const json& value, const std::string& path, Platform::CoinProduct& product) {
    JsonReader::Object o(reader, value, path);
    if (!o.valid()) return;
    ReadText(reader, o, "id", product.id, "a product id: 1 to 64 letters, digits, \"_\", \".\" or \"-\"",
             Platform::IsPurchaseId);
    // The size is in bytes, not characters: in UTF-8 "€4.99" counts 7.
    const auto said = [](const std::string& text) { return !text.empty() && text.size() <= 40; };
    ReadText(reader, o, "title", product.title, "a title of 1 to 40 bytes", said);
    // The amount is credited as an int, hence the upper limit.
    o.Read("coins", product.coins, {1, INT_MAX}, true);
    ReadText(reader, o, "price", product.price, "the price as shown, 1 to 40 bytes such as \"$0.99\"", said);
    ReadText(reader, o, "picture", product.picture,
             "a picture name such as \"coin_pack_1\" (letters, digits, \"_\", \"-\", \"/\")", IsPictureName);
}

void ReadCatalogue(const json& document, const std::string& source, CoinCatalogue& catalogue) {
    JsonReader reader(source, catalogue.errors);
    JsonReader::Object root(reader, document, "");
    if (!root.valid()) return;
    const std::size_t most = CoinCatalogue::kMaxProducts;
    // The same constant feeds the message and the limit, so the two cannot drift apart.
    const Platform::NamedList products{
        "products", {"a list of 1 to " + std::to_string(most) + " products", 1, most}, "product", "id"};
    Platform::ReadNamedList<Platform::CoinProduct>(reader, root, products, ReadProduct,
                                                   [&](Platform::CoinProduct&& product) {
                                                       catalogue.products.push_back(std::move(product));
                                                   });
}

}  // namespace

// When the file gives no text, the result has no products, only what was written to errors.
// Otherwise the file's path becomes the source named in the faults.
CoinCatalogue CoinCatalogue::Load(const std::filesystem::path& file) {
    CoinCatalogue catalogue;
    if (const auto text = Platform::ReadDataFile(file, "coin catalogue", kFileBytes, catalogue.errors))
        return Parse(*text, file.string());
    return catalogue;
}

// Text that is not valid JSON yields an empty product list.
CoinCatalogue CoinCatalogue::Parse(std::string_view text, const std::string& source) {
    CoinCatalogue catalogue;
    if (const std::optional<json> document = Platform::ParseJson(text, source, catalogue.errors))
        ReadCatalogue(*document, source, catalogue);
    return catalogue;
}
