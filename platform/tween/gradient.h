#pragma once

#include <vector>

#include <glm/vec4.hpp>

namespace Platform {

// Colours at points of a 0..1 range (keys in time order), blended linearly
// between them and held flat before the first key and after the last. No
// keys is white.
struct Gradient {
    struct Key {
        float time = 0.f;
        glm::vec4 color{1.f};
    };
    std::vector<Key> keys;

    glm::vec4 Evaluate(float t) const;
};

}  // namespace Platform
