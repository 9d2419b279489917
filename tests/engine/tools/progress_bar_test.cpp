/*
 * Feeds a progress bar invented clock times, so no test has to wait, and reads back what it drew.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/tools/progress_bar.h"

namespace {

using RavvelFramework::Tools::ProgressBar;
using namespace std::chrono_literals;

TEST(ProgressBar, QuietForTheFirstSecondThenDrawsInPlaceAndWipesAtTheEnd) {
    std::ostringstream out;
    const auto start = ProgressBar::Clock::now();
    {
        ProgressBar bar(out);
        bar.Update(100, 1000, start + 500ms);
        EXPECT_EQ(out.str(), "");

        // After 2 s, 400 of 1000 done: 200 a second, 3 s left.
        bar.Update(400, 1000, start + 2s);
        const std::string drawn = out.str();
        // 40% fills 12 of the 30 places, and 600 spins left at 200 a second take 3 s.
        EXPECT_EQ(drawn.rfind("\r[############..................]  40.0%  200 spins/s  3s left", 0), 0u) << drawn;

        // Redraws wait a tenth of a second.
        bar.Update(410, 1000, start + 2s + 50ms);
        EXPECT_EQ(out.str(), drawn);
    }
    // Leaving the block destroys the bar, which returns to the line start and erases the line.
    EXPECT_EQ(out.str().substr(out.str().size() - 4), "\r\x1b[K");
}

}  // namespace
