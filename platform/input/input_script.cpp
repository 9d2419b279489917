/*
 * Turns a text script of timed input into a list of events sorted by frame, and plays that list
 * back one frame at a time. Parse cuts the text into lines and words, checks each line strictly
 * and adds one or two events for it; the first bad line ends the parse with a message. Load reads
 * a file and hands its text to Parse. Afterwards the list only gets read: Feed sends a frame's
 * events to the input state and the clock, while ReportsAt gives the labels due on a frame. Both
 * find the frame by binary search, so they depend on the sort that ends Parse.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include "platform/core/std_compat.h"
#include "platform/data/data_file.h"
#include "platform/time/local_clock.h"

namespace Platform {

namespace {
// The words are views into the storage of `line`, not copies. Parse relies on this to recover a
// name with its inner spaces from the first and last word.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave an empty run here, which must not count as a word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Ten years either way: far enough for any reward timer, never near the ends of time_t.
constexpr std::int64_t kMostClockSeconds = 10LL * 366 * 24 * 3600;

// The number has to fill the whole word: "12x" stops at the x and fails. `out` may have been
// written even then, so use it only after a true result.
template <class Number>
bool ParseNumber(std::string_view word, Number& out) {
    const char* end = word.data() + word.size();
    std::from_chars_result read;
    if constexpr (std::is_floating_point_v<Number>)
        read = FromChars(word.data(), end, out);
    else
        read = std::from_chars(word.data(), end, out);
    return read.ec == std::errc{} && read.ptr == end;
}
}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view source, std::string& error) {
    InputScript script;
    script.source_ = source;
    // An editor's byte-order mark and Windows line ends mean nothing here.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    // `pos` ends one past the size, so a last line without a line break is still read, and an
    // empty text makes one pass over an empty line.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        ++lineNumber;
        // The cut applies inside names and labels too: "300 report shop #2" gives the label
        // "shop".
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) continue;

        // Returning its result from Parse drops the events gathered so far. The line quoted in the
        // message is already without its comment.
        auto fail = [&](const std::string& expected) {
            error = std::string(source) + ":" + std::to_string(lineNumber) + ": expected " + expected + ", got \"" +
                    std::string(line) + "\"";
            return std::nullopt;
        };
        std::int64_t frame = 0;
        if (!ParseNumber(words[0], frame) || frame < 0) return fail("a frame number (0 or more) first");
        if (words.size() < 2) return fail("an event after the frame: key, keydown, keyup, pad, click, clock or report");
        const std::string_view verb = words[1];
        if (verb == "key" || verb == "keydown" || verb == "keyup") {
            auto key = words.size() == 3 ? KeyFromName(words[2]) : std::nullopt;
            if (!key) return fail("one key name such as Space, Enter, Escape, Up or F1 after " + std::string(verb));
            const int code = static_cast<int>(*key);
            if (verb != "keyup") script.events_.push_back({frame, Event::KeyDown, code, {}});
            // This lands a frame later than lines that may follow in the script, so the list can
            // be out of order until the sort at the end.
            if (verb == "key") script.events_.push_back({frame + 1, Event::KeyUp, code, {}});
            if (verb == "keyup") script.events_.push_back({frame, Event::KeyUp, code, {}});
        } else if (verb == "pad") {
            auto button = words.size() == 3 ? PadButtonFromName(words[2]) : std::nullopt;
            if (!button) return fail("one pad button such as A, B, Start or DpadUp after pad");
            const int code = static_cast<int>(*button);
            script.events_.push_back({frame, Event::PadDown, code, {}});
            script.events_.push_back({frame + 1, Event::PadUp, code, {}});
        } else if (verb == "click") {
            float x = 0.f, y = 0.f;
            // A name never starts with a number, so a slip in the coordinates is not taken for one.
            if (words.size() < 3 || ParseNumber(words[2], x)) {
                // Once the first word is a number, exactly two coordinates must follow the verb:
                // "12 click 960" is an error, not a click on an object called 960.
                if (words.size() != 4 || !ParseNumber(words[2], x) || !ParseNumber(words[3], y))
                    return fail(
                        "two canvas coordinates or an object's name after click, as in \"12 click 960 540\" "
                        "or \"12 click Button Play\"");
                script.events_.push_back({frame, Event::PointerDown, 0, {x, y}});
                script.events_.push_back({frame, Event::PointerUp, 0, {x, y}});
            } else {
                // The name runs from its first word to the last, spaces inside it kept.
                const char* first = words[2].data();
                const char* last = words.back().data() + words.back().size();
                // `code` carries the script line here, so that Feed can name it when the object is
                // not found.
                script.events_.push_back({frame,
                                          Event::ClickNamed,
                                          static_cast<int>(lineNumber),
                                          {},
                                          std::string(first, static_cast<std::size_t>(last - first))});
            }
        } else if (verb == "clock") {
            std::int64_t seconds = 0;
            // The sign is required and is parsed apart from the digits. The check for 0 or more
            // turns away a second sign, as in "+-5". The limit comes to 316224000 seconds.
            const bool signedNumber =
                words.size() == 3 && words[2].size() > 1 && (words[2][0] == '+' || words[2][0] == '-') &&
                ParseNumber(words[2].substr(1), seconds) && seconds >= 0 && seconds <= kMostClockSeconds;
            if (!signedNumber)
                return fail("a signed number of seconds after clock, such as +3600 or -60 (at most " +
                            std::to_string(kMostClockSeconds) + ")");
            script.events_.push_back({frame, Event::ClockMove, 0, {}, {}, words[2][0] == '-' ? -seconds : seconds});
        } else if (verb == "report") {
            if (words.size() < 3) return fail("a label after report, as in \"300 report after the shop\"");
            const char* first = words[2].data();
            const char* last = words.back().data() + words.back().size();
            script.events_.push_back(
                {frame, Event::Report, 0, {}, std::string(first, static_cast<std::size_t>(last - first))});
        } else {
            return fail("an event after the frame: key, keydown, keyup, pad, click, clock or report");
        }
    }
    // Events of one frame must keep their script order, hence the stable sort. With "5 key Space"
    // followed by "6 keydown Space", frame 6 releases the key and then presses it again; the other
    // order would leave it up.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::vector<std::string> errors;
    const auto text = ReadDataFile(file, "input script", kMaxBytes, errors);
    if (!text) {
        // Only the first message is passed on, which counts on a failed read having left at least
        // one.
        error = errors.front();
        return std::nullopt;
    }
    return Parse(*text, file.string(), error);
}

// No position is kept between calls: feeding a frame twice queues its events twice, and a frame
// that is skipped loses its events.
std::vector<std::string> InputScript::Feed(std::int64_t frame, InputState& input, const Locate& locate,
                                           LocalClock* clock) const {
    std::vector<std::string> faults;
    auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                  [](const Event& e, std::int64_t f) { return e.frame < f; });
    for (auto it = first; it != events_.end() && it->frame == frame; ++it) {
        switch (it->kind) {
            case Event::KeyDown:
                input.Press(static_cast<Key>(it->code));
                break;
            case Event::KeyUp:
                input.Release(static_cast<Key>(it->code));
                break;
            case Event::PadDown:
                input.Press(static_cast<PadButton>(it->code));
                break;
            case Event::PadUp:
                input.Release(static_cast<PadButton>(it->code));
                break;
            case Event::PointerDown:
                input.PointerDown(it->at);
                break;
            case Event::PointerUp:
                input.PointerUp(it->at);
                break;
            case Event::ClickNamed:
                // The name is looked up when its frame is fed, not at parse time. With no `locate`
                // given, every named click becomes a fault line.
                if (const auto at = locate ? locate(it->name) : std::nullopt) {
                    input.PointerDown(*at);
                    input.PointerUp(*at);
                } else {
                    faults.push_back(source_ + ":" + std::to_string(it->code) + ": no active object named \"" +
                                     it->name + "\" to click on frame " + std::to_string(frame));
                }
                break;
            case Event::ClockMove:
                if (clock) clock->Advance(it->seconds);
                break;
            // Nothing to send to the input; the caller collects these labels through ReportsAt.
            case Event::Report:
                break;
        }
    }
    return faults;
}

std::vector<std::string> InputScript::ReportsAt(std::int64_t frame) const {
    std::vector<std::string> labels;
    auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                  [](const Event& e, std::int64_t f) { return e.frame < f; });
    for (auto it = first; it != events_.end() && it->frame == frame; ++it)
        if (it->kind == Event::Report) labels.push_back(it->name);
    return labels;
}

}  // namespace Platform
