/*
 * Turns JSON text into a document and the document into typed, range-checked values, with one
 * readable line per fault instead of an exception. Text passes a nesting check, then the library's
 * event parser, whose faults are kept with their byte position. An object reader then looks up
 * keys, remembers each one asked for, and on destruction reports the keys nobody asked for. The
 * readers share the caller's error list, so a caller can go on after a fault and collect several
 * in one run.
 */
#include "platform/data/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/core/std_compat.h"

namespace Platform {

using nlohmann::json;

namespace {

bool Within(double x, const Limits& limits) {
    return (limits.aboveLeast ? x > limits.least : x >= limits.least) && x <= limits.most;
}

std::optional<float> AsFloat(const json& v, const Limits& limits) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // Also refuses NaN and infinities; narrowing a larger double is undefined.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
    const float f = static_cast<float>(d);
    if (!Within(static_cast<double>(f), limits)) return std::nullopt;
    return f;
}

// The length of `text`'s first `limit` bytes, shortened to end on a character boundary.
std::size_t CharacterCut(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    // text[cut] is the first byte dropped. While it is a UTF-8 continuation byte the cut would
    // split a character, so it moves back: "aé" is 61 C3 A9, and a limit of 2 gives 1.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

// A bounded rendering of a value: stops writing once `out` passes `limit`.
void AppendExcerpt(const json& value, std::string& out, std::size_t limit) {
    // The limit is soft: one more string or number may run past it, and Describe does the exact
    // cut.
    if (out.size() > limit) return;
    if (value.is_object() || value.is_array()) {
        const bool object = value.is_object();
        out += object ? '{' : '[';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            // Leaving here keeps the bracket open, which does no harm: the text is already over
            // the limit and its end gets cut off.
            if (out.size() > limit) return;
            if (!first) out += ", ";
            first = false;
            if (object) out += Quote(key, limit) + ": ";
            AppendExcerpt(item, out, limit);
        }
        out += object ? '}' : ']';
    } else if (value.is_string()) {
        out += Quote(value.get_ref<const std::string&>(), limit);
    } else {
        out += value.dump();
    }
}

std::string Describe(const json& value) {
    constexpr std::size_t kShown = 40;
    std::string text;
    AppendExcerpt(value, text, kShown);
    // 37 bytes at most plus the three dots keep the result within 40.
    if (text.size() > kShown) text = text.substr(0, CharacterCut(text, kShown - 3)) + "...";
    return text;
}

// Three names read "a, b or c", two read "a or b", and one stands alone.
std::string JoinNames(std::span<const std::string_view> names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) joined += i + 1 == names.size() ? " or " : ", ";
        joined += names[i];
    }
    return joined;
}

// Both numbers start at 1 and columns count bytes, not characters. In "{\n x" the x is at byte 3
// and gives "2:2".
std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// The byte of the first bracket nested deeper than kMaxJsonDepth, if any.
std::optional<std::size_t> TooDeep(std::string_view text) {
    // This only counts brackets and does not check that they match; malformed text is left for the
    // parser to report. It uses no recursion, so the depth of the input costs no stack.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string and brackets
                // after it are not counted by mistake.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a maximum of 32, the 32nd open bracket passes and the 33rd is returned.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The library's document builder, with its faults kept instead of thrown:
// a parse error and a number beyond a double's range alike, each with the
// byte where it was found.
template <class Json>
class DocumentBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    // The false tells the base class not to throw on errors.
    explicit DocumentBuilder(Json& root) : nlohmann::detail::json_sax_dom_parser<Json>(root, false) {}

    // Hides the base class's handler rather than overriding a virtual one. It is reached because
    // sax_parse is a template on the handler's own type, so the builder must be passed as this
    // type and not as its base. Returning false stops the parse.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& e) {
        byte = position;
        what = e.what();
        return false;
    }

    // Counted from 1 as the library does; 0 means that no position was given.
    std::size_t byte = 0;
    std::string what;
};

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." → "syntax error ...".
std::string LibraryMessage(std::string what) {
    // The tag is cut only from the front, and the position only if the message starts with it.
    // "[json.exception.out_of_range.406] number overflow ..." loses its tag and keeps the rest.
    if (auto tag = what.find("] "); what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
        what.erase(0, tag + 2);
    if (what.rfind("parse error", 0) == 0)
        if (auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    // Line breaks would split one fault over several lines of the error list.
    for (char& c : what)
        if (c == '\n' || c == '\r') c = ' ';
    constexpr std::size_t kShown = 160;
    if (what.size() > kShown) what = what.substr(0, CharacterCut(what, kShown)) + "...";
    return what;
}

}  // namespace

// Goes by how the library stored the number, not by its value: 3 is accepted, while 3.0 is stored
// as floating point and refused.
std::optional<int> AsInt(const json& v, const Limits& limits) {
    long long n = 0;
    // Must come before the signed case, since is_number_integer() is true for unsigned numbers
    // too. Read as signed, 18446744073709551615 would become -1 and could pass.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        n = static_cast<long long>(u);
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else {
        return std::nullopt;
    }
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    if (!Within(static_cast<double>(n), limits)) return std::nullopt;
    return static_cast<int>(n);
}

namespace {

template <class Json>
std::optional<Json> Parse(std::string_view text, const std::string& source, std::vector<std::string>& errors) {
    // Comes before parsing, so that a document that is returned can be walked recursively by
    // Describe and others.
    if (const auto deep = TooDeep(text)) {
        errors.push_back(source + ":" + LineAndColumn(text, *deep) + ": expected JSON nested at most " +
                         std::to_string(kMaxJsonDepth) + " levels deep, got a deeper list or object here");
        return std::nullopt;
    }
    Json document;
    DocumentBuilder<Json> builder(document);
    bool parsed = false;
    try {
        // The last argument makes text after the end of the document a fault.
        parsed = Json::sax_parse(text, &builder, Json::input_format_t::json, true);
    } catch (const typename Json::exception& e) {
        // An exception that does not go through the builder's handler still ends as a fault line,
        // here without a byte of its own.
        builder.what = e.what();
    }
    if (parsed && builder.what.empty()) return document;
    if (builder.what.empty()) builder.what = "the JSON library gave up without saying why";
    // The library's position counts from 1 and LineAndColumn wants an offset from 0: a fault at
    // byte 1 reads "1:1". Without a position the line points at the start.
    errors.push_back(source + ":" + LineAndColumn(text, builder.byte ? builder.byte - 1 : 0) +
                     ": not valid JSON: " + LibraryMessage(builder.what));
    return std::nullopt;
}

}  // namespace

std::optional<json> ParseJson(std::string_view text, const std::string& source, std::vector<std::string>& errors) {
    return Parse<json>(text, source, errors);
}

std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, const std::string& source,
                                                       std::vector<std::string>& errors) {
    return Parse<nlohmann::ordered_json>(text, source, errors);
}

std::string FormatNumber(double x) {
    char text[32];
    // Whole numbers get plain digits, since the shortest text of 100000 would be "1e+05". Below
    // 1e15 they fit the buffer with room to spare.
    if (x == std::floor(x) && std::fabs(x) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", x);
        return text;
    }
    // A float's shortest text, when the number is one: 0.1f reads 0.1, not 0.10000000149.
    const bool isFloat = std::fabs(x) <= static_cast<double>(std::numeric_limits<float>::max()) &&
                         static_cast<double>(static_cast<float>(x)) == x;
    const auto [end, ec] =
        isFloat ? ToChars(text, text + sizeof text, static_cast<float>(x)) : ToChars(text, text + sizeof text, x);
    // ToChars writes no terminating zero, so the string is built from the range.
    return ec == std::errc{} ? std::string(text, end) : std::string("?");
}

std::string DescribeLimits(const Limits& limits) {
    if (limits.aboveLeast) return "above " + FormatNumber(limits.least) + ", at most " + FormatNumber(limits.most);
    return "from " + FormatNumber(limits.least) + " to " + FormatNumber(limits.most);
}

std::string Quote(std::string_view text, std::size_t limit) {
    // Cutting inside a character would leave invalid UTF-8, on which dump() throws; `text` itself
    // must be valid for the same reason. The limit counts bytes before escaping, so the quoted
    // text can be longer.
    const std::size_t cut = CharacterCut(text, limit);
    std::string quoted = json(std::string(text.substr(0, cut))).dump();
    // Puts the dots before the closing quote: "abc...".
    if (cut < text.size()) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

void JsonReader::Fail(const std::string& path, const std::string& message) {
    errors_.push_back(source_ + ": " + (path.empty() ? "/" : path) + ": " + message);
}

void JsonReader::Expected(const std::string& path, const std::string& what, const json& got) {
    Fail(path, "expected " + what + ", got " + Describe(got));
}

// Keeps a pointer to `value` and a reference to `reader`, so both must outlive the object. A value
// of another type is reported once; value_ then stays null, which silences the lookups and the
// destructor, and missing required keys add no further lines.
JsonReader::Object::Object(JsonReader& reader, const json& value, std::string path)
    : reader_(reader), value_(&value), path_(std::move(path)) {
    if (!value.is_object()) {
        reader_.Expected(path_, "an object", value);
        value_ = nullptr;
    }
}

// Unknown keys are reported only here, so close the object before asking ok() or comparing error
// counts. A key that is read only under some condition is reported as unknown when the condition
// fails, unless Get marks it.
JsonReader::Object::~Object() {
    if (!value_) return;
    for (const auto& [key, item] : value_->items()) {
        if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) continue;
        std::vector<std::string_view> known(seen_.begin(), seen_.end());
        reader_.Fail(PathOf(key), "unknown key" + (known.empty() ? std::string() : "; expected " + JoinNames(known)));
    }
}

std::string JsonReader::Object::PathOf(std::string_view key) const {
    // Keys come from the file: a path shows at most a bounded, printable part of one.
    constexpr std::size_t kShown = 40;
    std::string shown(key.substr(0, CharacterCut(key, kShown)));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (shown.size() < key.size()) shown += "...";
    return path_ + "/" + shown;
}

const json* JsonReader::Object::Get(std::string_view key, bool required) {
    // Marked before the lookup, so that an absent key still appears among the expected names when
    // another key is misspelt.
    seen_.emplace_back(key);
    if (!value_) return nullptr;
    auto it = value_->find(key);
    // Only a missing key counts as absent. A key given as null is returned and then fails the type
    // check of the typed readers.
    if (it == value_->end()) {
        if (required) reader_.Fail(PathOf(key), "missing; this key is required");
        return nullptr;
    }
    return &*it;
}

// As in the other readers below, `out` changes only on a good value; an absent or faulty one
// leaves the caller's default in place.
void JsonReader::Object::Read(std::string_view key, bool& out, bool required) {
    if (const json* v = Get(key, required)) {
        if (v->is_boolean()) {
            out = v->get<bool>();
        } else {
            reader_.Expected(PathOf(key), "true or false", *v);
        }
    }
}

void JsonReader::Object::Read(std::string_view key, int& out, const Limits& limits, bool required) {
    if (const json* v = Get(key, required)) {
        if (const auto n = AsInt(*v, limits)) {
            out = *n;
        } else {
            reader_.Expected(PathOf(key), "a whole number " + DescribeLimits(limits), *v);
        }
    }
}

void JsonReader::Object::Read(std::string_view key, float& out, const Limits& limits, bool required) {
    if (const json* v = Get(key, required)) {
        if (const auto f = AsFloat(*v, limits)) {
            out = *f;
        } else {
            reader_.Expected(PathOf(key), "a number " + DescribeLimits(limits), *v);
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

template <class Vector>
void JsonReader::Object::ReadVector(std::string_view key, Vector& out, const Limits& limits, const char* what) {
    const json* v = Get(key);
    if (!v) return;
    // Filled as a copy, so that a list such as [1, "x"] does not leave `out` half changed. The
    // loop stops at the first bad component, and the fault shows the whole list.
    Vector values = out;
    constexpr auto n = Vector::length();
    bool good = v->is_array() && v->size() == static_cast<std::size_t>(n);
    for (glm::length_t i = 0; good && i < n; ++i) {
        const auto f = AsFloat((*v)[static_cast<std::size_t>(i)], limits);
        good = f.has_value();
        if (good) values[i] = *f;
    }
    if (good) {
        out = values;
    } else {
        reader_.Expected(PathOf(key), std::string(what) + ", each " + DescribeLimits(limits), *v);
    }
}

void JsonReader::Object::Read(std::string_view key, glm::vec2& out, const Limits& limits) {
    ReadVector(key, out, limits, "two numbers [x, y]");
}

void JsonReader::Object::Read(std::string_view key, glm::vec3& out, const Limits& limits) {
    ReadVector(key, out, limits, "three numbers [x, y, z]");
}

void JsonReader::Object::ReadColor(std::string_view key, glm::vec4& out, bool required) {
    if (const json* v = Get(key, required)) {
        std::optional<glm::vec4> color = v->is_string() ? ParseColor(v->get<std::string>()) : std::nullopt;
        if (color) {
            out = *color;
        } else {
            reader_.Expected(PathOf(key), "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", *v);
        }
    }
}

// False means absent as well as faulty, and `index` is then untouched. The comparison is exact,
// including upper and lower case.
bool JsonReader::Object::ReadChoice(std::string_view key, int& index, std::span<const std::string_view> names) {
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

// Takes two hex digits per component; alpha stays 1 when only six digits are given. "#FF8000"
// gives 1, 128/255 (about 0.502), 0 and 1.
std::optional<glm::vec4> ParseColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    glm::vec4 color{1.f};
    for (std::size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        unsigned value = 0;
        const char* first = text.data() + 1 + c * 2;
        auto [ptr, ec] = std::from_chars(first, first + 2, value, 16);
        // The pointer check refuses pairs that are only partly hex: "1g" parses as 1 but stops
        // after one character.
        if (ec != std::errc{} || ptr != first + 2) return std::nullopt;
        color[static_cast<int>(c)] = static_cast<float>(value) / 255.f;
    }
    return color;
}

}  // namespace Platform
