#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Platform {

// One live particle, plain data so that a system keeps them in one flat
// array. Position and velocity are in the system's space (its local frame or
// the canvas); size and colour are the current ones, from the start values
// and the life so far.
struct Particle {
    glm::vec2 position{0.f};
    glm::vec2 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float startSize = 0.f;
    float size = 0.f;
    float rotation = 0.f;         // degrees, counter-clockwise
    float angularVelocity = 0.f;  // degrees a second
    glm::vec4 startColor{1.f};
    glm::vec4 color{1.f};

    // 0 when born, 1 at the end of its life.
    float lifeFraction() const { return lifetime > 0.f ? age / lifetime : 1.f; }
};

}  // namespace Platform
