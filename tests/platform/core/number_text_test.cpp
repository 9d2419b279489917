/*
 * Checks how a 64-bit integer becomes text with commas between groups of three digits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/core/number_text.h"

TEST(GroupedNumber, CommasFromTenThousandOn) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // Grouping starts at five digits whatever the sign: 9999 and -9999 stay plain, 10000 gets a
    // comma. The lowest value matters because negating it overflows.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {2822, "2822"},
        {9999, "9999"},
        {10000, "10,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {2147483647, "2,147,483,647"},
        {-20, "-20"},
        {-9999, "-9999"},
        {-10000, "-10,000"},
        {-1234567, "-1,234,567"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(Platform::GroupedNumber(c.value), c.text) << c.value;
}
