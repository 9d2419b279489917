#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Platform {

// One vertex of a UI mesh, in the graphic's local units (pivot at 0, 0).
struct UIVertex {
    glm::vec3 position{0.f};
    glm::u8vec4 color{255, 255, 255, 255};
    glm::vec2 uv0{0.f};
};

// A float colour (0..1 a channel) as 8-bit channels, rounded.
glm::u8vec4 ToColor32(const glm::vec4& color);
glm::vec4 FromColor32(const glm::u8vec4& color);

}  // namespace Platform
