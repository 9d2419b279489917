#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace RavvelFramework {

// An enumeration's value names in value order, kept beside the enumeration:
// machine files read them and the tools print them, from this one list.
template <std::size_t N>
using EnumNames = std::array<std::string_view, N>;

template <class Enum, std::size_t N>
constexpr std::string_view NameOf(const EnumNames<N>& names, Enum value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view("?");
}

}  // namespace RavvelFramework
