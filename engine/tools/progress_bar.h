#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>

namespace RavvelFramework::Tools {

// A one-line progress bar for long runs on a terminal: nothing for the first
// second, then the share done, the speed and the time left, redrawn in place
// at most ten times a second and wiped when the run ends.
class ProgressBar {
public:
    using Clock = std::chrono::steady_clock;

    explicit ProgressBar(std::ostream& out, const char* unit = "spins")
        : out_(out), unit_(unit), start_(Clock::now()) {}
    ~ProgressBar() { Finish(); }

    void Update(std::int64_t done, std::int64_t total) { Update(done, total, Clock::now()); }
    // `now` given, for tests.
    void Update(std::int64_t done, std::int64_t total, Clock::time_point now);
    void Finish();

private:
    std::ostream& out_;
    const char* unit_;
    Clock::time_point start_;
    Clock::time_point lastDraw_{};
    bool drawn_ = false;
};

}  // namespace RavvelFramework::Tools
