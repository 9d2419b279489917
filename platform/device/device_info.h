#pragma once

#include <string>

namespace Platform {

// What the game runs on, as far as focus handling cares. A backend fills it
// in at start-up; desktop builds report a computer with a keyboard.
struct DeviceInfo {
    // The system's model text (empty on a computer).
    std::string model;
    // The system says it is a television (or `tesk --tv` says so).
    bool television = false;
    // A keyboard or game pad can move a focus: every computer, and a phone with a pad attached.
    bool keysOrPad = true;

    // Some television sticks only give themselves away in their model text.
    bool IsTelevision() const { return television || model.find("ATF") != std::string::npos; }
};

}  // namespace Platform
