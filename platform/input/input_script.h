#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/input_state.h"

namespace Platform {

// Timed input for tests and headless runs, one event a line:
//   <frame> key <Key>          press, released the next frame
//   <frame> keydown <Key> / keyup <Key>
//   <frame> pad <Button>       press, released the next frame
//   <frame> click <x> <y>      pointer down and up at canvas coordinates
// Blank lines and text after '#' are ignored.
class InputScript {
public:
    // Parses the text; on a fault, returns nothing and sets `error` to one
    // line naming the source, the line and what was expected.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view source, std::string& error);
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    // Queues the events of `frame` into the input (call before its BeginFrame).
    void Feed(std::int64_t frame, InputState& input) const;
    std::int64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    std::size_t size() const { return events_.size(); }

private:
    struct Event {
        std::int64_t frame;
        enum Kind { KeyDown, KeyUp, PadDown, PadUp, PointerDown, PointerUp } kind;
        int code;
        glm::vec2 at;
    };
    std::vector<Event> events_;  // in frame order
};

}  // namespace Platform
