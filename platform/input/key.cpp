/*
 * Translates keys and pad buttons to and from their script names through tables indexed by enum
 * value; matching is exact, including case.
 */
#include "platform/input/key.h"

#include <array>

namespace Platform {

namespace {
// The order must follow the enum Key, since the position is the value. A new key needs its name at
// the same place.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Escape", "Enter", "Space", "Tab", "Backspace", "Up", "Down", "Left", "Right", "F1", "F2",
    "F3",     "F4",    "F5",    "F6",  "F7",        "F8", "F9",   "F10",  "F11",   "F12"};

constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kPadNames = {
    "A",      "B",        "X",        "Y",        "Back", "Start", "Guide", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};

// Scans for the name and casts its position back to the enum, giving nothing when no entry
// matches.
template <class Enum, std::size_t N>
std::optional<Enum> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<Enum>(i);
    return std::nullopt;
}
}  // namespace

std::string_view KeyName(Key key) { return kKeyNames.at(static_cast<std::size_t>(key)); }

std::optional<Key> KeyFromName(std::string_view name) {
    // This alias exists for keys only; as a pad button, "Back" is a button of its own.
    if (name == "Back") return Key::Escape;
    return FromName<Key>(kKeyNames, name);
}

std::string_view PadButtonName(PadButton button) { return kPadNames.at(static_cast<std::size_t>(button)); }

std::optional<PadButton> PadButtonFromName(std::string_view name) { return FromName<PadButton>(kPadNames, name); }

}  // namespace Platform
