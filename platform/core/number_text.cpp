#include "platform/core/number_text.h"

namespace Platform {

std::string GroupedNumber(std::int64_t value) {
    // Unsigned, so that the smallest int64 has a magnitude too.
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (magnitude >= 10000u)
        for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return negative ? "-" + digits : digits;
}

}  // namespace Platform
