#include "engine/generator/report_number.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace RavvelFramework {

std::string RoundedText(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // A finite double has at most 309 integer digits; past 100 places no
    // report needs more.
    decimals = std::clamp(decimals, 0, 100);
    char buffer[512];
    // glibc's %f works from the exact binary value and, in the default
    // rounding mode, breaks exact ties to the even digit.
    const int size = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer, static_cast<std::size_t>(std::clamp(size, 0, static_cast<int>(sizeof buffer) - 1)));
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace RavvelFramework
