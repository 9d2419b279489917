#pragma once

// The few C++20 library pieces the browser build's older libc++ lacks, behind
// one name each, so that the same code builds with both standard libraries.

#include <charconv>
#include <cstring>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif

#if __has_include(<bit>)
#include <bit>
#endif

namespace Platform {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

template <class To, class From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

// std::to_chars(first, last, value) with no format: the shortest text that
// reads back as the same value, fixed or with an exponent, whichever is shorter.
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);

// std::from_chars(first, last, value) in its general format: an optional '-',
// digits with an optional fraction and exponent, or inf, infinity, nan.
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

// The same without the library's floating-point charconv; what the above use
// where the library has none, and what the tests hold against the library.
namespace Portable {
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace Portable

}  // namespace Platform
