/*
 * Reads typed values out of parsed JSON and collects faults as text instead of stopping at the
 * first one. An Object wraps one JSON object for a scope: its readers look keys up through Get,
 * which notes each key asked for, and its destructor reports the keys in the file that nobody
 * asked for. A missing or unfit value leaves the caller's variable as it was, so defaults set
 * beforehand survive. The Read methods return nothing, so success is judged by the reader's error
 * list.
 */
#include "engine/data/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/tween/ease_name.h"

namespace RavvelFramework {

using nlohmann::json;

namespace {
// Caps the quoted value at 40 characters, 37 of text and three dots, so a large array or object
// cannot swamp the message.
std::string Describe(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string JoinNames(const std::vector<std::string_view>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name is joined with "or": A, B and C become "A, B or C", two names become "A or
        // B".
        if (i) joined += i + 1 == names.size() ? " or " : ", ";
        joined += names[i];
    }
    return joined;
}
}  // namespace

void JsonReader::Fail(const std::string& path, const std::string& message) {
    errors_.push_back(source_ + ": " + (path.empty() ? "/" : path) + ": " + message);
}

void JsonReader::Expected(const std::string& path, const std::string& what, const json& got) {
    Fail(path, "expected " + what + ", got " + Describe(got));
}

JsonReader::Object::Object(JsonReader& reader, const json& value, std::string path)
    : reader_(reader), value_(&value), path_(std::move(path)) {
    // A value of the wrong kind is reported once, here. Clearing value_ then makes Get return null
    // without "missing" faults and keeps the destructor quiet.
    if (!value.is_object()) {
        reader_.Expected(path_, "an object", value);
        value_ = nullptr;
    }
}

// The check for unknown keys runs as the scope ends, so every key the format allows, optional ones
// too, must have been asked for by then. The reader is held by reference and must outlive the
// Object.
JsonReader::Object::~Object() {
    if (!value_) return;
    for (const auto& [key, item] : value_->items()) {
        if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) continue;
        std::vector<std::string_view> known(seen_.begin(), seen_.end());
        reader_.Fail(PathOf(key), "unknown key" + (known.empty() ? std::string() : "; expected " + JoinNames(known)));
    }
}

const json* JsonReader::Object::Get(std::string_view key, bool required) {
    // Noted before the lookup, so an absent key still appears among the expected names in an
    // unknown-key message.
    seen_.emplace_back(key);
    if (!value_) return nullptr;
    auto it = value_->find(key);
    if (it == value_->end()) {
        if (required) reader_.Fail(PathOf(key), "missing; this key is required");
        return nullptr;
    }
    return &*it;
}

void JsonReader::Object::Read(std::string_view key, bool& out, bool required) {
    if (const json* v = Get(key, required)) {
        if (v->is_boolean()) {
            out = v->get<bool>();
        } else {
            reader_.Expected(PathOf(key), "true or false", *v);
        }
    }
}

void JsonReader::Object::Read(std::string_view key, int& out, bool required) {
    if (const json* v = Get(key, required)) {
        // The range is tested on the wide value before narrowing: 3000000000 is an integer but
        // above 2147483647, so it is a fault. 5.0 is refused too, since the parser holds it as a
        // float.
        if (v->is_number_integer() && v->get<long long>() >= std::numeric_limits<int>::min() &&
            v->get<long long>() <= std::numeric_limits<int>::max()) {
            out = v->get<int>();
        } else {
            reader_.Expected(PathOf(key), "a whole number", *v);
        }
    }
}

void JsonReader::Object::Read(std::string_view key, float& out, bool required) {
    if (const json* v = Get(key, required)) {
        if (v->is_number() && std::isfinite(v->get<double>())) {
            out = v->get<float>();
        } else {
            reader_.Expected(PathOf(key), "a number", *v);
        }
    }
}

void JsonReader::Object::Read(std::string_view key, std::string& out, bool required) {
    if (const json* v = Get(key, required)) {
        if (v->is_string()) {
            out = v->get<std::string>();
        } else {
            reader_.Expected(PathOf(key), "a string", *v);
        }
    }
}

void JsonReader::Object::Read(std::string_view key, glm::vec2& out, bool required) {
    if (const json* v = Get(key, required)) {
        // Both entries are checked before the assignment, so a fault never leaves the vector half
        // written.
        if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
            out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
        } else {
            reader_.Expected(PathOf(key), "two numbers [x, y]", *v);
        }
    }
}

void JsonReader::Object::Read(std::string_view key, glm::vec3& out, bool required) {
    if (const json* v = Get(key, required)) {
        if (v->is_array() && v->size() == 3 &&
            std::all_of(v->begin(), v->end(), [](const json& n) { return n.is_number(); })) {
            out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
        } else {
            reader_.Expected(PathOf(key), "three numbers [x, y, z]", *v);
        }
    }
}

void JsonReader::Object::ReadColor(std::string_view key, glm::vec4& out, bool required) {
    if (const json* v = Get(key, required)) {
        // A value that is not a string and a string that does not parse both end as nullopt and
        // share one message.
        std::optional<glm::vec4> color = v->is_string() ? ParseColor(v->get<std::string>()) : std::nullopt;
        if (color) {
            out = *color;
        } else {
            reader_.Expected(PathOf(key), "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", *v);
        }
    }
}

void JsonReader::Object::ReadEase(std::string_view key, Platform::Ease& out) {
    const json* v = Get(key);
    if (!v) return;
    // An empty name sets Unset outright, whereas an absent key keeps whatever the caller had.
    if (v->is_string() && v->get<std::string>().empty()) {
        out = Platform::Ease::Unset;
        return;
    }
    std::optional<Platform::Ease> ease = v->is_string() ? Platform::EaseFromName(v->get<std::string>()) : std::nullopt;
    if (ease) {
        out = *ease;
    } else {
        reader_.Expected(PathOf(key),
                         "an easing name such as Linear, OutBack, InOutSine or Flash (\"\" for the default)", *v);
    }
}

// True only when index was written; false covers both an absent key and a reported fault. The
// match is exact, case included, and index is the position in names, so that list must keep the
// order the caller maps it to.
bool JsonReader::Object::ReadChoice(std::string_view key, int& index, const std::vector<std::string_view>& names) {
    const json* v = Get(key);
    if (!v) return false;
    if (v->is_string()) {
        const std::string text = v->get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == text) {
                index = static_cast<int>(i);
                return true;
            }
    }
    reader_.Expected(PathOf(key), "one of " + JoinNames(names), *v);
    return false;
}

std::optional<glm::vec4> ParseColor(std::string_view text) {
    // One '#' plus three or four pairs of hex digits: 7 or 9 characters.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Starting at 1 makes the six-digit form opaque, as the loop then never reaches alpha.
    glm::vec4 color{1.f};
    for (std::size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        unsigned value = 0;
        const char* first = text.data() + 1 + c * 2;
        auto [ptr, ec] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops at the first character that is no hex digit and still succeeds: "1G"
        // gives 1 with ptr one short. Comparing ptr catches that.
        if (ec != std::errc{} || ptr != first + 2) return std::nullopt;
        color[static_cast<int>(c)] = static_cast<float>(value) / 255.f;
    }
    return color;
}

}  // namespace RavvelFramework
