#pragma once

#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

class BoxCollider;
class SceneObject;
class World;

// Where a ray met a collider.
struct RaycastHit {
    BoxCollider* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's object, whose name the hit carries
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // of the face the ray entered through, unit length, world space
    float distance = 0.f;   // from the ray's origin, in world units
};

namespace Physics {

// The nearest collider along the ray from `origin` in `direction` (any
// length; it is normalised) no farther than `maxDistance`. Only enabled box
// colliders on objects active in the hierarchy count. A ray that starts
// inside a box does not hit that box. A zero or non-finite direction, a
// non-positive or NaN distance, or a non-finite origin hits nothing.
std::optional<RaycastHit> Raycast(const World& world, glm::vec3 origin, glm::vec3 direction,
                                  float maxDistance = std::numeric_limits<float>::infinity());

// Every collider along the ray under the same rules, nearest first (equal
// distances in hierarchy order).
std::vector<RaycastHit> RaycastAll(const World& world, glm::vec3 origin, glm::vec3 direction,
                                   float maxDistance = std::numeric_limits<float>::infinity());

}  // namespace Physics

}  // namespace Platform
