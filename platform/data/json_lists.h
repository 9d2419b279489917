#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "platform/data/data_file.h"
#include "platform/data/json_reader.h"

namespace Platform {

// What a list must look like: `what` words it for a fault ("a list of symbols");
// without `most`, the file's size is its only bound.
struct ListShape {
    std::string what;
    std::size_t least = 0;
    std::size_t most = std::numeric_limits<std::size_t>::max();
};

// Reads the list under `key`, handing each entry and its path to
// `each(entry, path)`. Not a list, or fewer entries than `least`: "expected
// <what>, got <value>"; more than `most`: "expected at most N entries, got M".
template <class Each>
void ReadList(JsonReader& reader, JsonReader::Object& parent, std::string_view key, bool required,
              const ListShape& shape, Each&& each) {
    const nlohmann::json* list = parent.Get(key, required);
    if (!list) return;
    const std::string path = parent.PathOf(key);
    if (!list->is_array() || list->size() < shape.least) {
        reader.Expected(path, shape.what, *list);
        return;
    }
    if (list->size() > shape.most) {
        reader.Fail(path,
                    "expected at most " + std::to_string(shape.most) + " entries, got " + std::to_string(list->size()));
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) each((*list)[i], path + "/" + std::to_string(i));
}

// A catalogue's list of named entries: skins by "name", products by "id".
struct NamedList {
    std::string_view key;
    ListShape shape;
    // Names each entry in its fault lines: "<file>: skin \"Ocean\": /skins/1/BGM: ...".
    std::string_view noun;
    std::string_view nameKey;
};

// Reads each entry of a named list with `read(entryReader, value, path,
// entry)`; the faults of an entry whose name is a text that is not empty
// name it, and a name that a good entry before it has is a fault too.
// An entry without fault goes to `keep(std::move(entry))`, in file order;
// the others are left out, their faults in `reader`'s lines.
template <class Entry, class Read, class Keep>
void ReadNamedList(JsonReader& reader, JsonReader::Object& parent, const NamedList& list, Read&& read, Keep&& keep) {
    // Where each name was first given.
    std::map<std::string, std::string, std::less<>> first;
    ReadList(reader, parent, list.key, true, list.shape, [&](const nlohmann::json& value, const std::string& path) {
        const auto name = value.is_object() ? value.find(list.nameKey) : value.end();
        const bool named = name != value.end() && name->is_string() && !name->get_ref<const std::string&>().empty();
        JsonReader entryReader(
            named ? reader.source() + ": " + std::string(list.noun) + " " + Quote(name->get<std::string>())
                  : reader.source(),
            reader.errors());
        const std::size_t before = reader.errorCount();
        Entry entry;
        read(entryReader, value, path, entry);
        if (named && reader.errorCount() == before) {
            const auto [earlier, fresh] = first.emplace(name->get<std::string>(), path);
            if (!fresh)
                entryReader.Fail(path + "/" + std::string(list.nameKey),
                                 "expected " + WithArticle(list.nameKey) + " no other " +
                                     std::string(list.noun) + " has, got " + Quote(earlier->first) +
                                     " again (first at " + earlier->second + ")");
        }
        if (reader.errorCount() == before) keep(std::move(entry));
    });
}

}  // namespace Platform
