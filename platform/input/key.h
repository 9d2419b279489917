#pragma once

#include <optional>
#include <string_view>

namespace Platform {

// The keys the game asks about. Escape is also the Android back key.
enum class Key {
    Escape,
    Enter,
    Space,
    Tab,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Game-pad buttons; a TV remote's D-pad and select arrive as these or as keys.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    Guide,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);  // "Back" names Escape too
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);

}  // namespace Platform
