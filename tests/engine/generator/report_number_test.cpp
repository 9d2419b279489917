/*
 * Pins down the text that a report prints for its numbers, from the basic rounding up to the
 * ratios and percentages built from 64-bit counts. Each table pairs inputs with the exact string
 * expected, so a stray trailing zero or minus sign fails too. The loops use EXPECT and print the
 * inputs, so one bad row is named and the rest still run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/generator/report_number.h"
#include "engine/generator/symbol_log.h"

namespace {

using RavvelFramework::RoundedText;
using RavvelFramework::SymbolLog;

struct RoundCase {
    double value;
    int decimals;
    const char* text;
};

// Exact halves go to the even digit; near-halves follow their exact binary value.
TEST(RoundedText, HalvesToEvenOnTheExactValue) {
    // 0.375 lies exactly midway and goes to the even 0.38, while 2.675 is stored slightly below
    // its decimal value and so gives 2.67. A negative that rounds to zero loses its sign.
    const RoundCase cases[] = {
        {0.125, 2, "0.12"}, {0.375, 2, "0.38"}, {2.675, 2, "2.67"}, {0.5, 0, "0"},
        {1.5, 0, "2"},      {2.5, 0, "2"},      {6.25, 1, "6.2"},   {18.75, 1, "18.8"},
        {0.95, 2, "0.95"},  {1.5, 2, "1.5"},    {2.0, 2, "2"},      {100.0, 1, "100"},
        {-0.001, 2, "0"},   {-1.25, 1, "-1.2"}, {1e-9, 2, "0"},     {123456.0, 1, "123456"},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(RoundedText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

TEST(RoundedText, NotANumberAndInfinities) {
    EXPECT_EQ(RoundedText(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(RoundedText(std::numeric_limits<double>::infinity(), 2), "Infinity");
    EXPECT_EQ(RoundedText(-std::numeric_limits<double>::infinity(), 1), "-Infinity");
}

struct RatioCase {
    std::int64_t a, b;
    const char* text;
};

TEST(SymbolLogRatio, TwoDecimalsInShortestForm) {
    // 1/8 is exactly 0.125, a tie, hence 0.12. A zero divisor yields a word, not an error.
    const RatioCase cases[] = {
        {97, 100, "0.97"},
        {95, 100, "0.95"},
        {3, 2, "1.5"},
        {2, 1, "2"},
        {1, 3, "0.33"},
        {2, 3, "0.67"},
        {1, 8, "0.12"},
        {3, 8, "0.38"},
        {0, 5, "0"},
        {-1, 3, "-0.33"},
        {0, 0, "NaN"},
        {1, 0, "Infinity"},
        {-1, 0, "-Infinity"},
        // Past 32 bits, where the counts of a long run are.
        {3'000'000'000, 4'000'000'000, "0.75"},
        {9'000'000'000, 3'000'000'000, "3"},
    };
    for (const RatioCase& c : cases) EXPECT_EQ(SymbolLog::Ratio(c.a, c.b), c.text) << c.a << "/" << c.b;
}

struct PercentageCase {
    std::int64_t a, b;
    // 0 selects whole percents cut toward zero; above 0 it is the number of decimals kept.
    int round;
    const char* text;
};

TEST(SymbolLogPercentage, TruncatedIntegersOrRoundedFloats) {
    // 2/3 is 66.67 percent, cut to 66. A zero divisor gives 0% in whole percents but NaN% or
    // Infinity% with decimals. In the last two rows a x 100 is 10^19 in size, above the signed
    // 64-bit limit of about 9.22 x 10^18.
    const PercentageCase cases[] = {
        {1, 3, 0, "33%"},
        {2, 3, 0, "66%"},
        {-1, 3, 0, "-33%"},
        {5, 0, 0, "0%"},
        {200, 100, 0, "200%"},
        {1, 3, 1, "33.3%"},
        {1, 8, 1, "12.5%"},
        {1, 16, 1, "6.2%"},
        {3, 16, 1, "18.8%"},
        {1, 3, 2, "33.33%"},
        {1, 1, 1, "100%"},
        {0, 7, 1, "0%"},
        {0, 0, 1, "NaN%"},
        {1, 0, 1, "Infinity%"},
        // Counts are 64-bit: a x 100 past 32 bits, counts past 32 bits, and
        // a x 100 past 64 bits.
        {50000000, 1, 0, "5000000000%"},
        {3'000'000'000, 6'000'000'000, 0, "50%"},
        {3'000'000'000, 4'000'000'000, 1, "75%"},
        {100'000'000'000'000'000, 30'000'000'000'000'000, 0, "333%"},
        {-100'000'000'000'000'000, 30'000'000'000'000'000, 0, "-333%"},
    };
    for (const PercentageCase& c : cases)
        EXPECT_EQ(SymbolLog::Percentage(c.a, c.b, c.round), c.text) << c.a << " " << c.b << " " << c.round;
}

}  // namespace
