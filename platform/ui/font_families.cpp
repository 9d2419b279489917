/*
 * Holds the fixed table of font families and finds an entry by its name. The lookup walks the same
 * table the list function hands out, so the pointer it returns points into that table.
 */
#include "platform/ui/font_families.h"

namespace Platform {

const std::vector<FontFamily>& FontFamilies() {
    // Built on the first call and kept until the program ends; being const it never grows, so
    // pointers to its entries stay valid.
    static const std::vector<FontFamily> families = {
        {"DejaVu Sans", "fonts-dejavu-core", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
        {"DejaVu Sans Bold", "fonts-dejavu-core", {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
        {"DejaVu Sans Condensed Bold",
         "fonts-dejavu-extra",
         {"/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"}},
        {"Lobster",
         "fonts-lobster",
         {"/usr/share/fonts/opentype/lobster/lobster.otf", "/usr/share/fonts/truetype/lobster/Lobster.ttf"}},
        {"Bebas Neue", "fonts-bebas-neue", {"/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf"}},
        {"Bebas Neue Bold", "fonts-bebas-neue", {"/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf"}},
        {"Comfortaa", "fonts-comfortaa", {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"}},
        {"League Spartan Bold",
         "fonts-league-spartan",
         {"/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"}},
        {"URW Bookman Demi", "fonts-urw-base35", {"/usr/share/fonts/opentype/urw-base35/URWBookman-Demi.otf"}},
    };
    return families;
}

// Null when no entry matches. The comparison is exact, so "lobster" does not find "Lobster".
const FontFamily* FontFamilyNamed(std::string_view name) {
    for (const FontFamily& f : FontFamilies())
        if (name == f.name) return &f;
    return nullptr;
}

}  // namespace Platform
