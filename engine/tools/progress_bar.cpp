/*
 * Draws one terminal line over itself and wipes it at the end. Update decides from the elapsed
 * time and the last redraw whether to draw, and Finish clears the line only if something was
 * drawn. The erase sequence removes what a longer earlier text left behind.
 */
#include "engine/tools/progress_bar.h"

#include <ostream>

#include <fmt/format.h>

namespace RavvelFramework::Tools {

namespace {

std::string Rate(double perSecond) {
    if (perSecond >= 1e6) return fmt::format("{:.1f} M", perSecond / 1e6);
    if (perSecond >= 1e3) return fmt::format("{:.1f} k", perSecond / 1e3);
    // The trailing space stands where "k" or "M" would, since the unit follows directly.
    return fmt::format("{:.0f} ", perSecond);
}

std::string Duration(double seconds) {
    // Rounds to the nearest second first, so 59.6 becomes 60 and prints as "1m00s".
    const auto s = static_cast<long long>(seconds + 0.5);
    if (s >= 3600) return fmt::format("{}h{:02}m", s / 3600, s / 60 % 60);
    if (s >= 60) return fmt::format("{}m{:02}s", s / 60, s % 60);
    return fmt::format("{}s", s);
}

}  // namespace

void ProgressBar::Update(std::int64_t done, std::int64_t total, Clock::time_point now) {
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    if (elapsed < 1.0 || total <= 0) return;
    // The last update passes the throttle, so a finished run can show 100%.
    if (drawn_ && now - lastDraw_ < std::chrono::milliseconds(100) && done < total) return;
    lastDraw_ = now;
    drawn_ = true;
    constexpr int kWidth = 30;
    const double share = std::min(1.0, double(done) / double(total));
    const int filled = static_cast<int>(share * kWidth);
    const double rate = elapsed > 0 ? double(done) / elapsed : 0.0;
    const std::string left = rate > 0 ? Duration(double(total - done) / rate) : "?";
    out_ << '\r' << '[' << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] "
         << fmt::format("{:5.1f}%  {}{}/s  {} left", share * 100.0, Rate(rate), unit_, left) << "\x1b[K" << std::flush;
}

void ProgressBar::Finish() {
    if (!drawn_) return;
    out_ << "\r\x1b[K" << std::flush;
    drawn_ = false;
}

}  // namespace RavvelFramework::Tools
