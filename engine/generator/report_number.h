#pragma once

#include <cstdint>
#include <string>

namespace RavvelFramework {

// `value` rounded to `decimals` places, exact halves to the even digit, in
// its shortest decimal text: 0.95, 1.5, 2. The decision is made on the exact
// binary value, so 2.675 (really 2.67499...) gives 2.67 and 0.125 gives 0.12.
// Not-a-number reads "NaN", infinities "Infinity" and "-Infinity"; a
// negative zero reads "0".
std::string RoundedText(double value, int decimals);

// 32-bit signed arithmetic that wraps instead of overflowing.
inline int WrapInt(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }

}  // namespace RavvelFramework
