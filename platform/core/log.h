#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Log {

// Writes one line to standard error and, when set, to the log file. Line
// breaks inside the text become spaces, so every entry stays one line.
void Write(std::string_view text);

// Also append every line to this file (empty path: stop writing a file).
// Returns false, and logs why, when the file cannot be opened.
bool SetFile(const std::filesystem::path& path);

// While alive, lines go to this capture instead of standard error (the log
// file still receives them). Captures nest; the newest one receives.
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
    friend void Write(std::string_view text);
    std::vector<std::string> lines_;
    Capture* previous_;
};

}  // namespace Platform::Log
