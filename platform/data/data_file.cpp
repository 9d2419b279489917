/*
 * Reads a whole data file into memory under a size limit and words the faults. A read rules out a
 * folder, opens the file, copies it chunk by chunk and only then judges the result. A step that
 * fails adds one line to the caller's list and returns none.
 */
#include "platform/data/data_file.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace Platform {

std::string WithArticle(std::string_view noun) {
    const bool vowel = !noun.empty() && std::string_view("aeiou").find(noun.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

// A unit is used only for a whole multiple of it, so nothing is rounded: 65536 gives "64 KiB",
// 1536 stays "1536 bytes".
std::string DescribeBytes(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024, kMiB = kKiB * 1024;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::string_view what,
                                        std::size_t mostBytes, std::vector<std::string>& errors) {
    const auto fault = [&](const std::string& message) -> std::optional<std::string> {
        errors.push_back(file.string() + ": " + message);
        return std::nullopt;
    };
    std::error_code error;
    // The error-code overload does not throw; a missing path gives false here and is reported by
    // the open below.
    if (std::filesystem::is_directory(file, error)) return fault("is a folder; expected " + WithArticle(what));
    std::ifstream in(file, std::ios::binary);
    if (!in) return fault("cannot read the " + std::string(what));
    // One byte more than allowed tells a larger file from one at the limit,
    // without reading all of it.
    std::string text;
    std::string chunk(std::size_t{1} << 16, '\0');
    while (text.size() <= mostBytes) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        text.append(chunk, 0, std::min(got, mostBytes + 1 - text.size()));
    }
    // An empty read ends the loop both at the end of the file and on a read error; bad() tells
    // them apart.
    if (in.bad()) return fault("cannot read the " + std::string(what));
    if (text.size() > mostBytes)
        return fault("expected " + WithArticle(what) + " of at most " + DescribeBytes(mostBytes) +
                     ", got a larger file");
    return text;
}

}  // namespace Platform
