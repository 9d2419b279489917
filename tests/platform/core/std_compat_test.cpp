/*
 * Checks the conversions between floating-point numbers and text in two ways. The first test
 * compares them with fixed texts and results, so it does not need the standard library to have
 * floating-point charconv. The others are built only where the library has it, and run the
 * portable versions beside it on edge values, random bits and odd texts. Both sides must agree on
 * the text written, the place where reading stops, the error code and the value read.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "platform/core/std_compat.h"

// Texts the desktop's library writes, which the browser build (where the
// portable stand-ins do the work) must write too.
TEST(ShortestText, SameOnEitherLibrary) {
    // The lambda is generic so that a float reaches the float overload and is not widened: 0.1f as
    // a double would need many more digits. ToChars reports where the text ends, and the string is
    // built from that range. The buffer is ample, as the longest shortest-form double, such as
    // -1.7976931348623157e+308, has 24 characters.
    const auto text = [](auto value) {
        char buffer[64];
        const auto [end, ec] = Platform::ToChars(buffer, buffer + sizeof buffer, value);
        return ec == std::errc{} ? std::string(buffer, end) : "error";
    };
    struct Case {
        double value;
        const char* text;
    };
    // Each text has the fewest digits that read back to the same value, in plain or scientific
    // form, whichever is shorter. 1e-4 becomes 1e-04, five characters against six for 0.0001,
    // while 0.00123 stays plain, seven against eight for 1.23e-03. The exponent has at least two
    // digits.
    const Case doubles[] = {{0.1, "0.1"},
                            {-0.0, "-0"},
                            {1e15, "1e+15"},
                            {1e16, "1e+16"},
                            {1e-4, "1e-04"},
                            {0.00123, "0.00123"},
                            {0.30000000000000004, "0.30000000000000004"},
                            {123456789012345680.0, "123456789012345680"},
                            {1e23, "1e+23"},
                            {5e-324, "5e-324"},
                            {1.7976931348623157e308, "1.7976931348623157e+308"},
                            {-2.5, "-2.5"}};
    for (const Case& c : doubles) EXPECT_EQ(text(c.value), c.text) << c.text;
    EXPECT_EQ(text(0.1f), "0.1");
    // A tie goes to the plain form: this float needs eight digits, so 8.6873473e+12 would take 13
    // characters too.
    EXPECT_EQ(text(8687347302400.f), "8687347302400");
    EXPECT_EQ(text(3.4028235e38f), "3.4028235e+38");
    // The literal rounds to the smallest float above zero, about 1.4e-45, and a single digit is
    // enough to find it again.
    EXPECT_EQ(text(1e-45f), "1e-45");

    struct Read {
        std::string_view text;
        std::size_t used;
        std::errc ec;
        double value;
    };
    // Reading stops at the first character that cannot belong to the number: "1e" gives 1 and
    // leaves the e, because no exponent digits follow, and "0x10" gives 0 and leaves the x. A
    // leading plus or space is refused with nothing used. A number out of range is used up whole,
    // all 5 characters of "1e400", yet gives no value.
    const Read reads[] = {{"1.5", 3, std::errc{}, 1.5},
                          {"-2e-3x", 5, std::errc{}, -2e-3},
                          {"1e", 1, std::errc{}, 1.0},
                          {"+1", 0, std::errc::invalid_argument, 7.0},
                          {" 1", 0, std::errc::invalid_argument, 7.0},
                          {"0x10", 1, std::errc{}, 0.0},
                          {"1e400", 5, std::errc::result_out_of_range, 7.0},
                          {"-Infinity", 9, std::errc{}, -std::numeric_limits<double>::infinity()}};
    for (const Read& r : reads) {
        // A marker that shows whether the call wrote anything: the rows that expect an error also
        // expect 7.0 to be still there.
        double value = 7.0;
        const auto [ptr, ec] = Platform::FromChars(r.text.data(), r.text.data() + r.text.size(), value);
        EXPECT_EQ(static_cast<std::size_t>(ptr - r.text.data()), r.used) << r.text;
        EXPECT_EQ(static_cast<int>(ec), static_cast<int>(r.ec)) << r.text;
        EXPECT_EQ(value, r.value) << r.text;
    }
}

// The browser build's library has no floating-point charconv: the portable
// stand-ins must write and read exactly what this library does.
#if defined(__cpp_lib_to_chars)

namespace {

// Runs one writer through a pointer and turns its range into a string. A failed write gives
// "error", which no number's text can equal, so a failure on one side alone shows as a mismatch.
template <class T>
std::string Text(std::to_chars_result (*write)(char*, char*, T), T value) {
    char text[64];
    const auto [end, ec] = write(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : "error";
}

// Calls std::to_chars directly instead of passing it to Text, as the standard does not promise
// that the address of a library function can be taken.
template <class T>
std::string Library(T value) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : "error";
}

// The explicit template argument fixes the pointer type, and that picks the matching overload of
// ToChars. The two overloads of Portable keep double and float apart for the callers.
std::string Portable(double value) { return Text<double>(&Platform::Portable::ToChars, value); }
std::string Portable(float value) { return Text<float>(&Platform::Portable::ToChars, value); }

// Gives an empty string when the two values match and a short reason when they do not, so a failed
// check prints the reason. NaNs match on sign alone, whatever their other bits. The rest are
// compared bit by bit, because == would let 0.0 pass for -0.0.
template <class T>
std::string Same(T a, T b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) == std::isnan(b) && std::signbit(a) == std::signbit(b) ? "" : "nan differs";
    return Platform::BitCast<std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>>(a) ==
                   Platform::BitCast<std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>>(b)
               ? ""
               : "value differs";
}

// Where each stops, what it says and what it reads, for one text.
template <class T>
void ExpectReadsAsLibrary(std::string_view text) {
    // Both sides start from the same marker, so a read that leaves its value untouched on one side
    // only is caught as a difference.
    T mine = T(7), theirs = T(7);
    const char* end = text.data() + text.size();
    const auto a = Platform::Portable::FromChars(text.data(), end, mine);
    const auto b = std::from_chars(text.data(), end, theirs);
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    EXPECT_EQ(static_cast<int>(a.ec), static_cast<int>(b.ec)) << '"' << text << '"';
    EXPECT_EQ(Same(mine, theirs), "") << '"' << text << "\" " << mine << " vs " << theirs;
}

}  // namespace

TEST(PortableCharconv, WritesEdgeValuesAsTheLibrary) {
    // The values sit where digit choice or rounding is delicate: zeros of both signs, the switch
    // between plain and scientific form, the smallest subnormal and normal values, the largest,
    // infinities and NaNs. 9007199254740993 is 2^53 + 1, which a double cannot hold, so the
    // literal itself rounds to 9007199254740992.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              0.1,
                              0.3,
                              1.0 / 3,
                              100.0,
                              123.456,
                              1e15,
                              1e16,
                              1e21,
                              1e22,
                              1e-4,
                              1e-5,
                              1e-7,
                              1.5e300,
                              123456789012345680.0,
                              9007199254740993.0,
                              4.35,
                              0.000123,
                              1234567.0,
                              12345678.9,
                              1e23,
                              1180591620717411303424.0,
                              4503599627370497.0,
                              5e-324,
                              2.2250738585072014e-308,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::lowest(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::quiet_NaN()};
    for (const double d : doubles) EXPECT_EQ(Portable(d), Library(d)) << Library(d);
    // The same kinds of edges at float width. 16777217 is 2^24 + 1 and rounds to 16777216, so
    // those two rows hold the same float.
    const float floats[] = {0.f,
                            -0.f,
                            0.1f,
                            0.5f,
                            1.f / 3,
                            16777216.f,
                            16777217.f,
                            1e10f,
                            1e-4f,
                            3.4e38f,
                            1e-45f,
                            1.17549435e-38f,
                            65.5f,
                            -2.75f,
                            1e7f,
                            1e8f,
                            8687347302400.f,
                            4294967296.f,
                            123456789.f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (const float f : floats) EXPECT_EQ(Portable(f), Library(f)) << Library(f);
}

TEST(PortableCharconv, WritesAndReadsAnyBitsAsTheLibrary) {
    // The fixed seed gives a build the same values on each run, so a mismatch can be repeated.
    std::mt19937_64 bits(20270103);
    // Any bits, and the short decimals that data files are full of.
    for (int i = 0; i < 40000; ++i) {
        // Raw bits reach NaNs, infinities and subnormals as well as ordinary numbers.
        const double d = Platform::BitCast<double>(bits());
        const float f = Platform::BitCast<float>(static_cast<std::uint32_t>(bits()));
        // A whole number from -1000000 to 1000000, divided by a power of ten from 10^0 to 10^11. A
        // draw of 1500001 and a power of 3 give 500001 / 1000 = 500.001.
        const double decimal = static_cast<double>(static_cast<std::int64_t>(bits() % 2000001) - 1000000) /
                               std::pow(10.0, static_cast<double>(bits() % 12));
        for (const double x : {d, decimal}) {
            const std::string text = Library(x);
            // ASSERT ends the test at the first wrong text, which keeps one fault from being
            // printed for thousands of values.
            ASSERT_EQ(Portable(x), text);
            ExpectReadsAsLibrary<double>(text);
        }
        for (const float x : {f, static_cast<float>(decimal)}) {
            const std::string text = Library(x);
            ASSERT_EQ(Portable(x), text);
            ExpectReadsAsLibrary<float>(text);
        }
    }
}

TEST(PortableCharconv, ReadsOddTextAsTheLibrary) {
    // No results are listed, because the library's own answer is the expected one. Each text is
    // read at both widths, and some differ between them: 3.5e38 is too large and 1e-46 too small
    // for a float, while a double holds both. The last text is the exact value of the double
    // nearest to 0.1, far longer than the digits needed to find it.
    const std::string_view texts[] = {"",
                                      "-",
                                      "+1",
                                      " 1",
                                      "1 ",
                                      ".",
                                      "-.",
                                      ".5",
                                      "5.",
                                      "-0",
                                      "007",
                                      "1e",
                                      "1e+",
                                      "1e-",
                                      "1E5",
                                      "1e5x",
                                      "1.5.5",
                                      "e5",
                                      "1e+308",
                                      "2e308",
                                      "-2e308",
                                      "1e400",
                                      "1e-400",
                                      "1e-310",
                                      "-1e-320",
                                      "0e999",
                                      "0.000e-999",
                                      "inf",
                                      "INF",
                                      "-Infinity",
                                      "infinit",
                                      "infinityx",
                                      "in",
                                      "nan",
                                      "-nan",
                                      "NaN(abc_12)",
                                      "nan(",
                                      "nan(a b)",
                                      "nanx",
                                      "0x1p3",
                                      "1,5",
                                      "3.4e38",
                                      "3.5e38",
                                      "1e-46",
                                      "123456789012345678901234567890",
                                      "0.1000000000000000055511151231257827021181583404541015625"};
    for (const std::string_view text : texts) {
        ExpectReadsAsLibrary<double>(text);
        ExpectReadsAsLibrary<float>(text);
    }
}

TEST(PortableCharconv, TooSmallABufferAsTheLibrary) {
    // Four characters hold "0.1" and "1.5" with one to spare and "-0.5" exactly, as no terminator
    // is written; "12345" does not fit. The error code and the end position must match in either
    // case.
    char mine[4], theirs[4];
    for (const double x : {0.1, 12345.0, 1.5, -0.5}) {
        const auto a = Platform::Portable::ToChars(mine, mine + sizeof mine, x);
        const auto b = std::to_chars(theirs, theirs + sizeof theirs, x);
        EXPECT_EQ(static_cast<int>(a.ec), static_cast<int>(b.ec)) << x;
        EXPECT_EQ(a.ptr - mine, b.ptr - theirs) << x;
        // After a failed write the contents of the buffer are unspecified, so the texts are
        // compared only on success.
        if (a.ec == std::errc{}) {
            EXPECT_EQ(std::string(mine, a.ptr), std::string(theirs, b.ptr));
        }
    }
}

#endif
