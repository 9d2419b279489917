#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace RavvelFramework {

// Characters (code points) of UTF-8 `text`: every byte but the continuation
// bytes starts one. Symbol names may be any UTF-8.
inline std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Left-aligned in `width` characters; longer text is kept whole.
inline std::string PadRight(std::string text, std::size_t width) {
    const std::size_t characters = CharacterCount(text);
    if (characters < width) text.append(width - characters, ' ');
    return text;
}

}  // namespace RavvelFramework
