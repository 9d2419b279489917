#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shell/skins/skin_setup.h"

// One machine of the catalogue: the name the lobby and `tesk --skin` know it by.
struct CatalogueSkin {
    std::string name;
    SkinSetup skin;
    // The cabinet picture that stands for the machine on the lobby's carousel.
    std::string cabinet = "machine_card";
};

// The names a skin may use: pictures, font families and sound slots.
struct SkinNames {
    std::set<std::string, std::less<>> pictures;
    std::set<std::string, std::less<>> fonts;
    std::set<std::string, std::less<>> music;
    // A picture or sound slot that is not among the above is a fault. The
    // game itself opens such a skin, so that a skin can be written before its
    // art and music are made: a missing picture then draws empty, logged once
    // by the sprite library, and missing music stays silent.
    bool requireArt = true;

    // The game's own: the pictures under `assets`, the font table's families
    // and the machine's sound slots.
    static SkinNames Game(const std::filesystem::path& assets);
};

// The machine skins of data/skins.json (docs/skins.md). A skin with a fault
// is left out, with one line per fault in `errors` naming the file, the skin,
// the field and what was expected; the others stay, in file order.
struct SkinCatalogue {
    std::vector<CatalogueSkin> skins;
    std::vector<std::string> errors;

    // A catalogue file holds at most this much.
    static constexpr std::size_t kFileBytes = 1 << 20;

    static SkinCatalogue Load(const std::filesystem::path& file, const SkinNames& names);
    // `source` names the text in the errors.
    static SkinCatalogue Parse(std::string_view text, const std::string& source, const SkinNames& names);

    // The skin of that name, or of that number counted from 1; null when none.
    const CatalogueSkin* Find(std::string_view nameOrNumber) const;
    // The skins for a message: 1 "Tesk Classic", 2 "Ocean Treasure", ...
    std::string Choices() const;
};
