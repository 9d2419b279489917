/*
 * Turns each message into one line and passes it to the plain log file, to the size-limited kept
 * log, and then to either the newest capture or standard error. The open files, the verbose flag
 * and the current capture are globals that every call shares. Both files are flushed after each
 * line, so entries written just before a crash are not left in a buffer. A file that cannot be
 * opened is reported through the same path, by way of whatever outputs remain.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace Platform::Log {

namespace {

Capture* g_capture = nullptr;
bool g_verbose = false;
std::ofstream g_file;

// The kept log and how far it has grown.
struct KeptFile {
    std::filesystem::path path;
    std::uintmax_t maxBytes = 0;
    // Counted as lines are written, starting from the file's size when it was opened, which saves
    // asking the file system for each line.
    std::uintmax_t bytes = 0;
    std::ofstream out;
};
KeptFile g_kept;

// Adds to the whole name instead of replacing the extension: game.log becomes game.log.1.
std::filesystem::path OlderLog(const std::filesystem::path& path) {
    std::filesystem::path older = path;
    older += ".1";
    return older;
}

// Moves the full log aside and starts an empty one; false when it cannot be opened.
bool Rotate(KeptFile& kept) {
    // Closed first, because some platforms refuse to rename an open file.
    if (kept.out.is_open()) kept.out.close();
    std::error_code ec;
    std::filesystem::rename(kept.path, OlderLog(kept.path), ec);
    // A log that cannot be moved is emptied instead, so it stays bounded.
    kept.out.open(kept.path, ec ? std::ios::trunc : std::ios::app);
    kept.bytes = 0;
    return kept.out.is_open();
}

void Append(KeptFile& kept, const std::string& line) {
    if (!kept.out.is_open()) return;
    // The 1 is the line break: with a limit of 100 and 90 bytes written, 9 characters still fit
    // and 10 rotate. An empty log takes even an oversized line, as rotating would gain no room.
    if (kept.bytes + line.size() + 1 > kept.maxBytes && kept.bytes > 0 && !Rotate(kept)) return;
    kept.out << line << '\n';
    kept.out.flush();
    kept.bytes += line.size() + 1;
}

}  // namespace

void Emit(std::string_view text, bool fault) {
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    if (g_file.is_open()) {
        g_file << line << '\n';
        g_file.flush();
    }
    Append(g_kept, line);
    if (g_capture) {
        // The files were served above, so the line can be moved away here.
        g_capture->lines_.push_back(std::move(line));
        return;
    }
    if (fault || g_verbose) std::fprintf(stderr, "%s\n", line.c_str());
}

void Write(std::string_view text) { Emit(text, true); }

void Info(std::string_view text) { Emit(text, false); }

void SetVerbose(bool verbose) { g_verbose = verbose; }

bool SetFile(const std::filesystem::path& path) {
    if (g_file.is_open()) g_file.close();
    if (path.empty()) return true;
    g_file.open(path, std::ios::app);
    if (!g_file) {
        Write("Cannot open log file " + path.string() + " for writing");
        return false;
    }
    return true;
}

bool SetKeptFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    if (g_kept.out.is_open()) g_kept.out.close();
    g_kept.path = path;
    // With a limit of 0, a new empty file would count as full below and be rotated at once,
    // replacing the older log.
    g_kept.maxBytes = std::max<std::uintmax_t>(maxBytes, 1);
    g_kept.bytes = 0;
    if (path.empty()) return true;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A file that does not exist yet has no size to read and counts as empty.
    g_kept.bytes = ec ? 0 : size;
    g_kept.out.open(path, std::ios::app);
    if (g_kept.out && g_kept.bytes >= g_kept.maxBytes) Rotate(g_kept);
    if (!g_kept.out.is_open()) {
        g_kept.path.clear();
        Write("Cannot open log file " + path.string() + " for writing");
        return false;
    }
    return true;
}

// Captures form a chain through previous_, so they must be destroyed in the reverse order of their
// creation.
Capture::Capture() : previous_(g_capture) { g_capture = this; }
Capture::~Capture() { g_capture = previous_; }

bool Capture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

}  // namespace Platform::Log
