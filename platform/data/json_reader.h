#pragma once

#include <climits>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>


namespace Platform {

// Deeper nesting is refused before parsing: error texts and the library's
// own writer walk a document recursively.
inline constexpr int kMaxJsonDepth = 32;

// Parses a JSON document. Every fault, from the text or from the JSON
// library, becomes one line "<source>:<line>:<column>: <what>" in `errors`.
std::optional<nlohmann::json> ParseJson(std::string_view text, const std::string& source,
                                        std::vector<std::string>& errors);
// The same, keeping the keys in file order: for a file that is written back.
std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, const std::string& source,
                                                       std::vector<std::string>& errors);

// The values a number key accepts, from `least` to `most`; with
// `aboveLeast`, `least` itself is refused. A value is checked in the type
// it is stored in, so a number that a float cannot hold, or that narrows to
// a refused value (1e-50 for a key above 0), is refused too.
struct Limits {
    double least;
    double most;
    bool aboveLeast = false;
};
inline constexpr Limits kAnyWholeNumber{INT_MIN, INT_MAX};

// A whole number of JSON within `limits` and a 32-bit int, or none.
std::optional<int> AsInt(const nlohmann::json& value, const Limits& limits);

// 60, 0.5, -2147483648: a number as the errors write it.
std::string FormatNumber(double x);

// What `limits` allow, as the errors word it: "from 1 to 16", "above 0, at most 60".
std::string DescribeLimits(const Limits& limits);

// A file's text for an error line: quoted, escaped, and cut after about
// `limit` bytes (at a character boundary).
std::string Quote(std::string_view text, std::size_t limit = 40);

// Reads typed values out of a parsed JSON document and collects one error
// line per fault: "<source>: <JSON path>: expected <what>, got <value>".
class JsonReader {
public:
    JsonReader(std::string source, std::vector<std::string>& errors) : source_(std::move(source)), errors_(errors) {}

    void Fail(const std::string& path, const std::string& message);
    void Expected(const std::string& path, const std::string& what, const nlohmann::json& got);
    bool ok() const { return errors_.empty(); }
    std::size_t errorCount() const { return errors_.size(); }
    const std::string& source() const { return source_; }
    std::vector<std::string>& errors() { return errors_; }

    // One JSON object: every key must be read (or known) before the object
    // closes, so a misspelt key is reported instead of silently ignored.
    class Object {
    public:
        Object(JsonReader& reader, const nlohmann::json& value, std::string path);
        ~Object();
        Object(const Object&) = delete;
        Object& operator=(const Object&) = delete;

        bool valid() const { return value_ != nullptr; }
        const std::string& path() const { return path_; }
        JsonReader& reader() { return reader_; }
        std::string PathOf(std::string_view key) const;
        // The raw value of a key (marked as known), or null when absent.
        const nlohmann::json* Get(std::string_view key, bool required = false);

        void Read(std::string_view key, bool& out, bool required = false);
        void Read(std::string_view key, int& out, const Limits& limits, bool required = false);
        void Read(std::string_view key, float& out, const Limits& limits, bool required = false);
        void Read(std::string_view key, std::string& out, bool required = false);
        // Every component within `limits`.
        void Read(std::string_view key, glm::vec2& out, const Limits& limits);
        void Read(std::string_view key, glm::vec3& out, const Limits& limits);
        void ReadColor(std::string_view key, glm::vec4& out, bool required = false);
        // An enumeration by name: `names[i]` is the text of value i.
        template <class Enum>
        void ReadEnum(std::string_view key, Enum& out, std::span<const std::string_view> names) {
            int index = static_cast<int>(out);
            if (ReadChoice(key, index, names)) out = static_cast<Enum>(index);
        }

    private:
        bool ReadChoice(std::string_view key, int& index, std::span<const std::string_view> names);
        template <class Vector>
        void ReadVector(std::string_view key, Vector& out, const Limits& limits, const char* what);

        JsonReader& reader_;
        const nlohmann::json* value_;
        std::string path_;
        std::vector<std::string> seen_;
    };

private:
    std::string source_;
    std::vector<std::string>& errors_;
};

// "#RRGGBB" or "#RRGGBBAA" as a colour with components 0..1.
std::optional<glm::vec4> ParseColor(std::string_view text);

}  // namespace Platform
