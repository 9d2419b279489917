#pragma once

#include <ctime>
#include <optional>

namespace Platform {

// The local date and time, for rewards that follow the player's own clock.
// It reads the system clock unless it was set, which tests and scripted runs
// do to make "an hour later" happen at once.
class LocalClock {
public:
    std::time_t Now() const { return set_ ? *set_ : std::time(nullptr); }
    // From now on the clock shows `time` and moves only through Advance.
    void Set(std::time_t time) { set_ = time; }
    // Moves a set clock on (or back, with a negative count); a running one is first frozen at now.
    void Advance(long long seconds) { set_ = Now() + static_cast<std::time_t>(seconds); }
    // Back to the system clock.
    void Follow() { set_.reset(); }
    bool isSet() const { return set_.has_value(); }

private:
    std::optional<std::time_t> set_;
};

}  // namespace Platform
