/*
 * Turns the JSON list of machine skins into a catalogue of usable skins plus a list of error
 * lines, and looks skins up by name or number. Loading reads the file's text and hands it to
 * parsing, which checks the entries against the picture, font and sound names it is given. Faults
 * are collected in the catalogue's error list, so a caller has to look there to learn that
 * something was left out. The order of the good skins matters afterwards, because their position
 * gives the number by which lookup and the printed choices know them.
 */
#include "shell/skins/skin_catalogue.h"

#include <charconv>
#include <climits>

#include <nlohmann/json.hpp>

#include "platform/data/data_file.h"
#include "platform/data/json_lists.h"
#include "platform/data/json_reader.h"
#include "platform/ui/font_families.h"
#include "platform/ui/picture_files.h"
#include "themed/sounds/tesk_sounds.h"

namespace {

using nlohmann::json;
using Platform::JsonReader;
using Names = std::set<std::string, std::less<>>;

// The set is sorted, so the names come out in order: "B" and "A" give "A, B".
std::string Join(const Names& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

// A required name that `known` must hold; with `anyName`, any name but "".
void ReadName(JsonReader& reader, JsonReader::Object& skin, std::string_view key, std::string& out, const Names& known,
              const std::string& what, bool anyName = false) {
    // The true marks the key as required, so callers with an optional field test for its presence
    // first.
    const json* v = skin.Get(key, true);
    if (!v) return;
    // The type is tested first because get_ref throws when the value is not a string. A null
    // pointer then stands for the wrong type and leads to the same error as an unknown name.
    const std::string* name = v->is_string() ? &v->get_ref<const std::string&>() : nullptr;
    if (name && (known.count(*name) || (anyName && !name->empty()))) {
        out = v->get<std::string>();
    } else {
        reader.Expected(skin.PathOf(key), what, *v);
    }
}

// At least one bet, each above 0 and above the one before.
void ReadBets(JsonReader& reader, JsonReader::Object& skin, std::vector<int>& out) {
    Platform::ReadList(reader, skin, "BetList", true, {"a list of at least one bet", 1}, [&](const json& value, const std::string& path) {
        const std::optional<int> bet = Platform::AsInt(value, {1, INT_MAX});
        if (!bet) {
            reader.Expected(path, "a bet: a whole number above 0", value);
        } else if (!out.empty() && *bet <= out.back()) {
            reader.Expected(path, "a bet above the one before it (" + std::to_string(out.back()) + ")", value);
        }
        // A faulty bet is still stored, so that the next one has something to be compared with. In
        // [10, "x", 5] the second entry is reported and stored as 0, and 5 then passes as above 0
        // instead of causing a second error.
        out.push_back(bet.value_or(0));
    });
}

// One skin's fields: reads them into `entry` and reports each fault through `reader`.
void ReadSkin(JsonReader& reader, const json& value, const std::string& path, const SkinNames& names,
              CatalogueSkin& entry) {
    JsonReader::Object o(reader, value, path);
    if (!o.valid()) return;
    SkinSetup& s = entry.skin;
    // No known names are given, so with `anyName` set the test comes down to a string that is not
    // empty.
    ReadName(reader, o, "name", entry.name, {}, "a skin name", true);
    o.Read("UNLOCKED", s.UNLOCKED);
    o.Read("Cost", s.Cost, {0, INT_MAX});
    o.Read("Level", s.Level, {1, INT_MAX});
    ReadBets(reader, o, s.BetList);
    // Without `requireArt` a picture or sound slot may carry a name that does not exist yet, but
    // not an empty one. The font at the end does not get this leave and must be a known family.
    const bool anyArt = !names.requireArt;
    ReadName(reader, o, "BGM", s.BGM, names.music, "a sound slot of the machine such as \"bgm\"", anyArt);

    const std::string picture = "a picture of the assets (an SVG or PNG file's stem such as \"cherry\")";
    // Pairs each JSON key with the address of the field it fills, so that one loop can check them
    // alike. The addresses point into `entry`.
    const std::pair<const char*, std::string*> pictures[] = {
        {"Symbol1", &s.Symbol1},
        {"Symbol2", &s.Symbol2},
        {"Symbol3", &s.Symbol3},
        {"Symbol4", &s.Symbol4},
        {"Symbol5", &s.Symbol5},
        {"Symbol6", &s.Symbol6},
        {"SymbolWild", &s.SymbolWild},
        {"SymbolBonus", &s.SymbolBonus},
        {"SymbolFreeSpin", &s.SymbolFreeSpin},
        {"LevelLogo", &s.LevelLogo},
        {"BetBG1", &s.BetBG1},
        {"MainBG", &s.MainBG},
        {"SmallBG", &s.SmallBG},
        {"LineNumberHighlights", &s.LineNumberHighlights},
        {"SymbolHighlights", &s.SymbolHighlights},
    };
    for (const auto& [key, field] : pictures) ReadName(reader, o, key, *field, names.pictures, picture, anyArt);
    // Carried for the machines that will show them; a picture when given.
    const std::pair<const char*, std::string*> carried[] = {
        {"SpinButton", &s.SpinButton},           {"Paytable", &s.Paytable}, {"BetBG1UpArrow", &s.BetBG1UpArrow},
        {"BetBG1DownArrow", &s.BetBG1DownArrow}, {"BetBG2", &s.BetBG2},     {"BetBG2UpArrow", &s.BetBG2UpArrow},
        {"BetBG2DownArrow", &s.BetBG2DownArrow},
    };
    // Unlike the keys above, these may be absent, and the field then stays empty. A value that is
    // given goes through the same check.
    for (const auto& [key, field] : carried)
        if (o.Get(key)) ReadName(reader, o, key, *field, names.pictures, picture, anyArt);
    // Without this key the entry keeps its default cabinet picture.
    if (o.Get("Cabinet")) ReadName(reader, o, "Cabinet", entry.cabinet, names.pictures, picture, anyArt);
    ReadName(reader, o, "SkinFont", s.SkinFont, names.fonts, "one of the font families " + Join(names.fonts));
}

// The catalogue's skins into `catalogue`: the good ones, and the faults of the others.
void ReadCatalogue(const json& document, const std::string& source, const SkinNames& names, SkinCatalogue& catalogue) {
    JsonReader reader(source, catalogue.errors);
    JsonReader::Object root(reader, document, "");
    if (!root.valid()) return;
    const Platform::NamedList skins{"skins", {"a list of at least one skin", 1}, "skin", "name"};
    Platform::ReadNamedList<CatalogueSkin>(
        reader, root, skins,
        [&](JsonReader& entryReader, const json& value, const std::string& path, CatalogueSkin& entry) {
            ReadSkin(entryReader, value, path, names, entry);
        },
        [&](CatalogueSkin&& entry) { catalogue.skins.push_back(std::move(entry)); });
}

}  // namespace

// Leaves `requireArt` at its default of true; a caller that accepts skins without their art has to
// clear it on the result.
SkinNames SkinNames::Game(const std::filesystem::path& assets) {
    SkinNames names;
    names.pictures = Platform::PictureNames(assets);
    for (const Platform::FontFamily& family : Platform::FontFamilies()) names.fonts.insert(family.name);
    for (Corvala::Slot::TeskSound id : Corvala::Slot::kAllTeskSounds)
        names.music.insert(Corvala::Slot::TeskSoundName(id));
    return names;
}

// When no text comes back, the result has no skins and holds whatever the read reported. Otherwise
// Parse builds a catalogue of its own and the local one is dropped.
SkinCatalogue SkinCatalogue::Load(const std::filesystem::path& file, const SkinNames& names) {
    SkinCatalogue catalogue;
    if (const auto text = Platform::ReadDataFile(file, "skin catalogue", kFileBytes, catalogue.errors))
        return Parse(*text, file.string(), names);
    return catalogue;
}

SkinCatalogue SkinCatalogue::Parse(std::string_view text, const std::string& source, const SkinNames& names) {
    SkinCatalogue catalogue;
    if (const std::optional<json> document = Platform::ParseJson(text, source, catalogue.errors))
        ReadCatalogue(*document, source, names, catalogue);
    return catalogue;
}

// A name is tried before a number, so a skin called "2" is found by that name even when another
// skin stands second. The pointer goes into `skins` and holds until that list changes or the
// catalogue goes.
const CatalogueSkin* SkinCatalogue::Find(std::string_view nameOrNumber) const {
    for (const CatalogueSkin& entry : skins)
        if (entry.name == nameOrNumber) return &entry;
    std::size_t number = 0;
    const char* end = nameOrNumber.data() + nameOrNumber.size();
    // The whole text must be a number: "2x" stops before the end, "" and "-1" do not parse, and a
    // value too big for size_t sets `ec`. With three skins, 1 to 3 are accepted, while 0 and 4
    // give null.
    const auto [stop, ec] = std::from_chars(nameOrNumber.data(), end, number);
    if (ec != std::errc{} || stop != end || number < 1 || number > skins.size()) return nullptr;
    return &skins[number - 1];
}

// Counts from 1 as Find does, so a number read off this list selects the same skin, as long as no
// skin has that number as its name.
std::string SkinCatalogue::Choices() const {
    std::string choices;
    for (std::size_t i = 0; i < skins.size(); ++i)
        choices += (i ? ", " : "") + std::to_string(i + 1) + " " + Platform::Quote(skins[i].name);
    return choices;
}
