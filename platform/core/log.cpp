/*
 * Flattens each entry to one line, appends it to the log file if one is open, then hands it to the
 * current capture or else to standard error. The file and the capture pointer are shared by all
 * calls.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace Platform::Log {

namespace {
Capture* g_capture = nullptr;
std::ofstream g_file;
}  // namespace

void Write(std::string_view text) {
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    if (g_file.is_open()) {
        g_file << line << '\n';
        g_file.flush();
    }
    if (g_capture) {
        g_capture->lines_.push_back(std::move(line));
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

bool SetFile(const std::filesystem::path& path) {
    if (g_file.is_open()) g_file.close();
    if (path.empty()) return true;
    g_file.open(path, std::ios::app);
    if (!g_file) {
        // The file is not open here, so this line reaches only the capture or standard error.
        Write("Cannot open log file " + path.string() + " for writing");
        return false;
    }
    return true;
}

// Each capture restores the one before it, so they must end newest first.
Capture::Capture() : previous_(g_capture) { g_capture = this; }
Capture::~Capture() { g_capture = previous_; }

bool Capture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

}  // namespace Platform::Log
