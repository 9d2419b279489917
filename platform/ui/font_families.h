#pragma once

#include <string_view>
#include <vector>

namespace Platform {

// A font family the game can draw texts in: its name (a text's `font`), the
// Debian package that ships it and where that package puts its file, the
// first existing candidate winning.
struct FontFamily {
    const char* name;
    const char* package;
    std::vector<const char*> files;
};

// Every family the game knows, the interface's own first.
const std::vector<FontFamily>& FontFamilies();
const FontFamily* FontFamilyNamed(std::string_view name);

}  // namespace Platform
