#pragma once

#include <string>
#include <string_view>

namespace Corvala {

// The language texts pass through on their way to the screen. English is
// the only language, so a text comes back as it was given; the seam stays
// so that a translated table can go in without touching the callers.
class Lang {
public:
    enum class ID { EN = 0 };

    static inline ID current = ID::EN;

    static std::string Get(std::string_view en) { return std::string(en); }
    // Steps to the next language: with one, it stays English.
    static void ToggleLanguage() { current = ID::EN; }
};

}  // namespace Corvala
