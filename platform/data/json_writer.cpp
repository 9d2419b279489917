/*
 * Writes a JSON document as indented text that stays compact where it can. Each value is first
 * laid out on one line; if that does not fit the width, an object or list is opened up and its
 * members go through the same choice one level deeper. Keys keep the document's order.
 */
#include "platform/data/json_writer.h"

namespace Platform {

namespace {

using Json = nlohmann::ordered_json;

std::string Inline(const Json& value) {
    if (value.is_object()) {
        if (value.empty()) return "{}";
        std::string text = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            text += (first ? "" : ", ") + Json(key).dump() + ": " + Inline(item);
            first = false;
        }
        return text + "}";
    }
    if (value.is_array()) {
        if (value.empty()) return "[]";
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + Inline(value[i]);
        return text + "]";
    }
    return value.dump();
}

// An empty list or object counts as structured too, so a list holding one gets a line per entry.
bool AllPlain(const Json& array) {
    for (const Json& item : array)
        if (item.is_structured()) return false;
    return true;
}

// `indent` is where the closing bracket goes, and `used` the columns already taken on the current
// line. Plain values cannot be split and may run past the width, which is measured in bytes.
void Write(const Json& value, int indent, int used, int width, std::string& out) {
    const std::string flat = Inline(value);
    if (!value.is_structured() || used + static_cast<int>(flat.size()) <= width) {
        out += flat;
        return;
    }
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    const std::string close(static_cast<std::size_t>(indent), ' ');
    if (value.is_object()) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, item] : value.items()) {
            const std::string head = pad + Json(key).dump() + ": ";
            out += head;
            // The extra 1 keeps room for a comma. With width 20, `  "a": ` takes 7, so a value of
            // up to 12 stays on the line.
            Write(item, indent + 2, static_cast<int>(head.size()) + 1, width, out);
            out += ++i < value.size() ? ",\n" : "\n";
        }
        out += close + "}";
        return;
    }
    out += "[\n";
    if (AllPlain(value)) {
        // Plain values fill each line up to the width.
        std::string line = pad;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string item = value[i].dump() + (i + 1 < value.size() ? "," : "");
            // The first test lets an item wider than the line stand alone instead of leaving an
            // empty line before it. With width 11 and a pad of 2, 100 and 200 share a line of
            // exactly 11 and 300 starts the next.
            if (line.size() > pad.size() && static_cast<int>(line.size() + 1 + item.size()) > width) {
                out += line + "\n";
                line = pad;
            }
            line += (line.size() > pad.size() ? " " : "") + item;
        }
        out += line + "\n";
    } else {
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += pad;
            Write(value[i], indent + 2, static_cast<int>(pad.size()) + 1, width, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
    }
    out += close + "]";
}

}  // namespace

std::string WriteJson(const Json& value, int width) {
    std::string out;
    Write(value, 0, 0, width, out);
    return out + "\n";
}

}  // namespace Platform
