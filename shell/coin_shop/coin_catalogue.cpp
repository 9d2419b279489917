#include "shell/coin_shop/coin_catalogue.h"

#include <climits>
#include <fstream>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/data/json_reader.h"

namespace {

using nlohmann::json;
using RavvelFramework::JsonReader;

// A picture's name as the sprite library knows it: a file stem, or its path below the assets folder.
bool IsPictureName(std::string_view text) {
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
    const json* v = object.Get(key, true);
    if (!v) return;
    if (v->is_string() && accepts(v->get_ref<const std::string&>()))
        out = v->get<std::string>();
    else
        reader.Expected(object.PathOf(key), what, *v);
}

void ReadProduct(JsonReader& reader, const json& value, const std::string& path, Platform::CoinProduct& product) {
    JsonReader::Object o(reader, value, path);
    if (!o.valid()) return;
    ReadText(reader, o, "id", product.id, "a product id: 1 to 64 letters, digits, \"_\", \".\" or \"-\"",
             Platform::IsPurchaseId);
    const auto said = [](const std::string& text) { return !text.empty() && text.size() <= 40; };
    ReadText(reader, o, "title", product.title, "a title of 1 to 40 bytes", said);
    o.Read("coins", product.coins, {1, INT_MAX}, true);
    ReadText(reader, o, "price", product.price, "the price as shown, 1 to 40 bytes such as \"$0.99\"", said);
    ReadText(reader, o, "picture", product.picture,
             "a picture name such as \"coin_pack_1\" (letters, digits, \"_\", \"-\", \"/\")", IsPictureName);
}

void ReadCatalogue(const json& document, const std::string& source, CoinCatalogue& catalogue) {
    JsonReader top(source, catalogue.errors);
    JsonReader::Object root(top, document, "");
    if (!root.valid()) return;
    const json* list = root.Get("products", true);
    if (!list) return;
    const std::string listPath = root.PathOf("products");
    if (!list->is_array() || list->empty() || list->size() > CoinCatalogue::kMaxProducts) {
        top.Expected(listPath, "a list of 1 to " + std::to_string(CoinCatalogue::kMaxProducts) + " products", *list);
        return;
    }
    // Where each id was first given.
    std::map<std::string, std::string, std::less<>> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& value = (*list)[i];
        const std::string path = listPath + "/" + std::to_string(i);
        const auto id = value.is_object() ? value.find("id") : value.end();
        const bool named = id != value.end() && id->is_string() && !id->get_ref<const std::string&>().empty();
        std::vector<std::string> faults;
        JsonReader reader(named ? source + ": product " + RavvelFramework::Quote(id->get<std::string>()) : source,
                          faults);
        Platform::CoinProduct product;
        ReadProduct(reader, value, path, product);
        if (faults.empty()) {
            const auto [first, fresh] = seen.emplace(product.id, path);
            if (!fresh)
                reader.Fail(path + "/id", "expected an id no other product has, got " +
                                              RavvelFramework::Quote(product.id) + " again (first at " + first->second +
                                              ")");
        }
        if (faults.empty())
            catalogue.products.push_back(std::move(product));
        else
            catalogue.errors.insert(catalogue.errors.end(), faults.begin(), faults.end());
    }
}

}  // namespace

CoinCatalogue CoinCatalogue::Load(const std::filesystem::path& file) {
    const std::string source = file.string();
    const auto fault = [&](const std::string& what) {
        CoinCatalogue catalogue;
        catalogue.errors.push_back(source + ": " + what);
        return catalogue;
    };
    std::error_code error;
    std::ifstream in(file, std::ios::binary);
    if (std::filesystem::is_directory(file, error) || !in) return fault("cannot read the coin catalogue");
    std::string text(kFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kFileBytes)
        return fault("expected a coin catalogue of at most " + std::to_string(kFileBytes) +
                     " bytes, got a larger file");
    return Parse(text, source);
}

CoinCatalogue CoinCatalogue::Parse(std::string_view text, const std::string& source) {
    CoinCatalogue catalogue;
    if (const std::optional<json> document = RavvelFramework::ParseJson(text, source, catalogue.errors))
        ReadCatalogue(*document, source, catalogue);
    return catalogue;
}
