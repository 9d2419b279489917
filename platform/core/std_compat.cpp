/*
 * Converts doubles and floats to their shortest decimal text and back, in the manner of
 * std::to_chars and std::from_chars. The functions at the end forward to the standard library
 * where it offers these conversions, and to the Portable versions elsewhere. Portable writing
 * builds the whole text first and copies it out only if it fits. Portable reading scans for the
 * end of the number itself, then leaves the conversion to strtod or strtof.
 */
#include "platform/core/std_compat.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace Platform {

namespace Portable {

namespace {

// Writes all or nothing: a buffer that is too small stays untouched. No terminating zero is added,
// so callers must use the returned end.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

template <class T>
std::string ShortestText(T value) {
    // The sign bit is asked, not value < 0, so that negative zero and a negative NaN keep their
    // sign.
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    // Zero has to leave here: stripping zeros below would find no digit to keep.
    if (value == 0) return sign + "0";
    // fmt's "{}" has the same shortest digits as the library's to_chars (the
    // ones nearest the value); only where it puts the point differs, so the
    // digits are taken apart and laid out again.
    const std::string raw = fmt::format("{}", std::fabs(value));
    std::string digits;
    int beforePoint = -1;
    int exponent = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '.') {
            beforePoint = static_cast<int>(digits.size());
        } else if (c == 'e') {
            const char* from = raw.data() + i + 1;
            // std::from_chars does not accept a leading plus.
            if (*from == '+') ++from;
            std::from_chars(from, raw.data() + raw.size(), exponent);
            break;
        }
    }
    if (beforePoint < 0) beforePoint = static_cast<int>(digits.size());
    const std::size_t lead = digits.find_first_not_of('0');
    // Each leading zero removed moves the point one place left: 0.001 gives digits 0001 with the
    // point after 1, then digit 1 with the point at -2.
    digits.erase(0, lead);
    beforePoint -= static_cast<int>(lead);
    // Trailing zeros can go without touching beforePoint, which counts from the front.
    digits.erase(digits.find_last_not_of('0') + 1);
    // value = d.ddd × 10^power
    const int power = beforePoint + exponent - 1;
    const int count = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    scientific += fmt::format("e{}{:02}", power < 0 ? '-' : '+', power < 0 ? -power : power);

    std::string fixed;
    // Power -3 needs two zeros between the point and the first digit.
    if (power < 0)
        fixed = "0." + std::string(static_cast<std::size_t>(-power - 1), '0') + digits;
    else if (count <= power + 1)
        // A whole number is written exactly, as printf's %f would: as long, other digits.
        fixed = fmt::format("{:.0f}", std::fabs(value));
    else
        fixed = digits.substr(0, power + 1) + "." + digits.substr(power + 1);
    // The shorter of the two; a tie goes to the fixed form.
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

// Tells whether the text at `at` starts with `word`, ignoring case; `word` must be lower case,
// since setting bit 0x20 lowers only the text's letters. Text that ends early gives false without
// being read past `last`.
bool Lower(const char* at, const char* last, const char* word) {
    for (; *word; ++word, ++at)
        if (at == last || (*at | 0x20) != *word) return false;
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes an optional minus, then inf, nan or a decimal number, and returns where it stopped. A
// leading plus or space is invalid. On an error `value` keeps what it held: text that is no number
// returns `first`, while one out of range returns the end of the number.
template <class T, class Read>
std::from_chars_result ReadNumber(const char* first, const char* last, T& value, Read read) {
    const char* at = first;
    const bool negative = at != last && *at == '-';
    if (negative) ++at;
    if (Lower(at, last, "inf")) {
        // Either the full eight letters of "infinity" are taken or just three, so "infin" stops
        // after "inf".
        at += Lower(at + 3, last, "inity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {at, std::errc{}};
    }
    if (Lower(at, last, "nan")) {
        at += 3;
        // A bracketed suffix of letters, digits and underscores belongs to the NaN only if it is
        // closed; otherwise reading ends right after "nan".
        if (at != last && *at == '(') {
            const char* close = at + 1;
            while (close != last &&
                   (IsDigit(*close) || ((*close | 0x20) >= 'a' && (*close | 0x20) <= 'z') || *close == '_'))
                ++close;
            if (close != last && *close == ')') at = close + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {at, std::errc{}};
    }
    // Remembers whether any digit was other than 0, to tell a written zero from a number too small
    // to hold: "0.00" is fine, "1e-999" is out of range.
    bool nonZero = false;
    std::size_t digits = 0;
    for (; at != last && IsDigit(*at); ++at, ++digits) nonZero |= *at != '0';
    if (at != last && *at == '.')
        for (++at; at != last && IsDigit(*at); ++at, ++digits) nonZero |= *at != '0';
    // Digits on either side of the point will do, so "5." and ".5" pass but "." alone does not.
    if (digits == 0) return {first, std::errc::invalid_argument};
    // The exponent counts only when a digit follows it: "2e+" reads as 2 and stops before the e.
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* power = at + 1;
        if (power != last && (*power == '+' || *power == '-')) ++power;
        if (power != last && IsDigit(*power)) {
            while (power != last && IsDigit(*power)) ++power;
            at = power;
        }
    }
    // strtod reads the same pattern (the program keeps the "C" locale); the
    // copy ends it where from_chars would stop.
    const std::string text(first, at);
    char* stop = nullptr;
    const T number = read(text.c_str(), &stop);
    // Should the C function stop elsewhere than the scan did, the text is refused instead of
    // giving a half-read number.
    if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    if (std::isinf(number) || (number == 0 && nonZero)) return {at, std::errc::result_out_of_range};
    value = number;
    return {at, std::errc{}};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) { return Put(first, last, ShortestText(value)); }
// Kept as a float all the way, since the shortest digits depend on the type: 0.1f gives "0.1", but
// widened to double it would need many more.
std::to_chars_result ToChars(char* first, char* last, float value) { return Put(first, last, ShortestText(value)); }

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return ReadNumber(first, last, value, [](const char* text, char** stop) { return std::strtod(text, stop); });
}
// strtof rounds once, straight to float; going through strtod and narrowing could round twice.
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return ReadNumber(first, last, value, [](const char* text, char** stop) { return std::strtof(text, stop); });
}

}  // namespace Portable

// The library's own where it has them: the desktop's text stays its own.
#if defined(__cpp_lib_to_chars)
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#else
// The Portable:: prefix is needed: without it the call would find this function again and never
// end.
std::to_chars_result ToChars(char* first, char* last, double value) { return Portable::ToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return Portable::ToChars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Portable::FromChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Portable::FromChars(first, last, value);
}
#endif

}  // namespace Platform
