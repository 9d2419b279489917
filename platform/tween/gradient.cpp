/*
 * Finds the first key at or after t and blends into it from the key before, which relies on the
 * keys' time order.
 */
#include "platform/tween/gradient.h"

#include <algorithm>

#include <glm/common.hpp>

namespace Platform {

glm::vec4 Gradient::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.f);
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // Two keys at one time make a hard step: t equal to it takes the earlier colour, a larger
        // t starts from the later.
        if (t > b.time) continue;
        const float span = b.time - a.time;
        return span <= 0.f ? b.color : glm::mix(a.color, b.color, (t - a.time) / span);
    }
    return keys.back().color;
}

}  // namespace Platform
