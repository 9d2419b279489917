/*
 * Draws a random zigzag of offsets once, then reads it back by time fraction. The constructor
 * fixes the points, steering each jolt with TurnTowards from the reverse of the one before towards
 * a fresh RandomDirection. The call operator only interpolates those points, so the same fraction
 * gives the same offset however often it is asked.
 */
#include "platform/tween/shake_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

namespace Platform {

namespace {

// A uniform random direction, kept to the axes that may move.
glm::vec3 RandomDirection(Random& random, glm::vec3 axes) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const float z = random.Range(-1.f, 1.f);
        const float angle = random.Range(0.f, 2.f * std::numbers::pi_v<float>);
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        const glm::vec3 d = glm::vec3(r * std::cos(angle), r * std::sin(angle), z) * axes;
        // Masking can leave almost nothing, as when only x may move and the draw lies near the yz
        // plane, so such draws are retried. The fallback needs a nonzero axis, which the
        // constructor ensures.
        if (glm::length(d) > 1e-3f) return glm::normalize(d);
    }
    return glm::normalize(axes);
}

// `from` turned towards `to` by at most `maxDegrees`.
glm::vec3 TurnTowards(glm::vec3 from, glm::vec3 to, float maxDegrees) {
    // Rounding can push the dot product of two unit vectors past 1, where acos gives NaN.
    const float angle = std::acos(std::clamp(glm::dot(from, to), -1.f, 1.f));
    const float limit = glm::radians(std::max(maxDegrees, 0.f));
    if (angle <= limit) return to;
    const glm::vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) return from;  // opposite or equal: no plane to turn in
    return glm::angleAxis(limit, glm::normalize(axis)) * from;
}

}  // namespace

ShakePath::ShakePath(Random& random, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    const int jolts = std::max(1, vibrato);
    points_.push_back(glm::vec3(0.f));
    const glm::vec3 axes = glm::vec3(glm::notEqual(strength, glm::vec3(0.f)));
    if (axes == glm::vec3(0.f)) {
        points_.resize(jolts + 2, glm::vec3(0.f));
        return;
    }
    glm::vec3 direction = RandomDirection(random, axes);
    for (int i = 1; i <= jolts; ++i) {
        if (i > 1) direction = TurnTowards(-direction, RandomDirection(random, axes), randomness);
        // With 3 jolts t is 0.25, 0.5 and 0.75, so fading scales them by 0.75, 0.5 and 0.25.
        const float t = static_cast<float>(i) / static_cast<float>(jolts + 1);
        points_.push_back(direction * strength * (fadeOut ? 1.f - t : 1.f));
    }
    points_.push_back(glm::vec3(0.f));
}

glm::vec3 ShakePath::operator()(float t) const {
    if (t <= 0.f || t >= 1.f) return glm::vec3(0.f);
    // With 5 points, t = 0.6 scales to 2.4, which is 0.4 of the way from point 2 to point 3.
    const float scaled = t * static_cast<float>(points_.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(scaled), points_.size() - 2);
    const float f = scaled - static_cast<float>(i);
    return glm::mix(points_[i], points_[i + 1], f);
}

}  // namespace Platform
