/*
 * Computes a sine along the punch vector, damped by 1 - t and exactly zero at both ends.
 */
#include "platform/tween/punch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

glm::vec3 PunchOffset(glm::vec3 punch, float t, int vibrato, float elasticity) {
    if (t <= 0.f || t >= 1.f) return glm::vec3(0.f);
    // Each vibrato is two half swings, one each way; 0 still leaves one.
    const float halfSwings = static_cast<float>(std::max(1, 2 * vibrato));
    float swing = std::sin(std::numbers::pi_v<float> * halfSwings * t);
    if (swing < 0.f) swing *= std::clamp(elasticity, 0.f, 1.f);
    return punch * (swing * (1.f - t));
}

}  // namespace Platform
