/*
 * Converts colours between floats and bytes.
 */
#include "platform/ui/ui_vertex.h"

#include <cmath>

namespace Platform {

glm::u8vec4 ToColor32(const glm::vec4& color) {
    auto channel = [](float c) {
        // Clamped first, as a byte can't hold more than 255; 0.5 becomes 127.5 and rounds to 128.
        const float clamped = c < 0.f ? 0.f : (c > 1.f ? 1.f : c);
        return static_cast<unsigned char>(std::lround(clamped * 255.f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

glm::vec4 FromColor32(const glm::u8vec4& color) { return glm::vec4(color) / 255.f; }

}  // namespace Platform
