#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// "a skin", "an id": a noun with its article, as a fault line words it.
std::string WithArticle(std::string_view noun);

// A size as the fault lines word it: "16 MiB", "64 KiB", "1000 bytes".
std::string DescribeBytes(std::size_t bytes);

// The text of a data file of at most `mostBytes` bytes. A folder, a file
// that cannot be read and a larger one (an endless device too, read only up
// to the limit) give none and one line in `errors`, the file's kind (`what`:
// "machine file", "skin catalogue") in its words:
//   "<file>: is a folder; expected a <what>"
//   "<file>: cannot read the <what>"
//   "<file>: expected a <what> of at most <size>, got a larger file"
std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::string_view what,
                                        std::size_t mostBytes, std::vector<std::string>& errors);

}  // namespace Platform
