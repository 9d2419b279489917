#pragma once

#include <glm/glm.hpp>

namespace Platform {

// The offset of a punch at time fraction t in 0..1: a swing along `punch`
// that starts at 0, peaks at the full punch first and dies away linearly to
// exactly 0 at t = 1. `vibrato` is how many back-and-forth swings it makes
// (at least half of one); `elasticity` in 0..1 is how far the swings go past
// the start to the other side (0: never, 1: as far as on the punch side).
glm::vec3 PunchOffset(glm::vec3 punch, float t, int vibrato, float elasticity);

}  // namespace Platform
