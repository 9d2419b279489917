#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Log {

// Two levels: a fault (a warning or an error) reaches the console by
// default; a note of what happened (a save, a reward, a name the game logs
// as it goes) goes to the log files, and to the console only when verbose.
// Line breaks inside the text become spaces, so every entry stays one line.

// A warning or an error: standard error, the log files and any capture.
void Write(std::string_view text);
// A note: the log files and any capture; standard error only when verbose.
void Info(std::string_view text);

// Notes on standard error too (--verbose).
void SetVerbose(bool verbose);

// Also append every line to this file (empty path: stop writing a file).
// Returns false, and logs why, when the file cannot be opened.
bool SetFile(const std::filesystem::path& path);

// The kept log: every line appended to `path` (its folder made), which
// moves to `path`.1 (replacing an older one) whenever it would pass
// `maxBytes`, so the two together stay under twice that. Empty path: stop.
// Returns false, and logs why, when the file cannot be opened.
inline constexpr std::uintmax_t kKeptLogBytes = 1 << 20;
bool SetKeptFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kKeptLogBytes);

// While alive, lines of both levels go to this capture instead of standard
// error (the log files still receive them). Captures nest; the newest one
// receives.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend void Emit(std::string_view text, bool fault);
    std::vector<std::string> lines_;
    Capture* previous_;
};

}  // namespace Platform::Log
