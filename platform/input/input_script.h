#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/input_state.h"

namespace Platform {

class LocalClock;

// Timed input for tests and headless runs, one event a line:
//   <frame> key <Key>          press, released the next frame
//   <frame> keydown <Key> / keyup <Key>
//   <frame> pad <Button>       press, released the next frame
//   <frame> click <x> <y>      pointer down and up at canvas coordinates
//   <frame> click <name>       the same at the centre of the active object of that name
//   <frame> clock +<seconds>   moves the local clock on (or back with -), freezing it
//   <frame> report <label>     a snapshot of the game for the run report, as the frame starts
// Blank lines and text after '#' are ignored.
class InputScript {
public:
    // Parses the text; on a fault, returns nothing and sets `error` to one
    // line naming the source, the line and what was expected.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view source, std::string& error);
    // A script longer than this is refused unread (a device that never ends, say).
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    // The canvas point at the centre of the active object named `name`, or none.
    using Locate = std::function<std::optional<glm::vec2>(std::string_view name)>;

    // Queues the events of `frame` into the input (call before its BeginFrame)
    // and moves `clock` (none: clock lines do nothing). A named click that
    // `locate` cannot place is left out; the answer holds one fault line for
    // each, naming the script, its line and the name.
    std::vector<std::string> Feed(std::int64_t frame, InputState& input, const Locate& locate = {},
                                  LocalClock* clock = nullptr) const;
    // The labels of the report lines of `frame`, in script order.
    std::vector<std::string> ReportsAt(std::int64_t frame) const;
    std::int64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    std::size_t size() const { return events_.size(); }

private:
    struct Event {
        std::int64_t frame;
        enum Kind { KeyDown, KeyUp, PadDown, PadUp, PointerDown, PointerUp, ClickNamed, ClockMove, Report } kind;
        int code;  // a key or pad button; for ClickNamed the script's line
        glm::vec2 at;
        std::string name{};        // ClickNamed: the object; Report: the label
        std::int64_t seconds = 0;  // ClockMove only
    };
    std::string source_;
    std::vector<Event> events_;  // in frame order
};

}  // namespace Platform
