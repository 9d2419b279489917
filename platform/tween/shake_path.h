#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/random.h"

namespace Platform {

// A random jolting path of offsets over the time fraction 0..1, drawn once:
// `vibrato` jolts (at least 1) evenly spaced between a start and an end at
// exactly 0, joined by straight lines. Each jolt goes roughly opposite to the
// last one, turned by up to `randomness` degrees towards a random direction,
// as far as `strength` per axis (an axis of strength 0 never moves), shrinking
// linearly to nothing at the end when `fadeOut` is set.
class ShakePath {
public:
    ShakePath(Random& random, glm::vec3 strength, int vibrato, float randomness, bool fadeOut);

    glm::vec3 operator()(float t) const;
    const std::vector<glm::vec3>& points() const { return points_; }

private:
    std::vector<glm::vec3> points_;  // the start, the jolts, the end
};

}  // namespace Platform
