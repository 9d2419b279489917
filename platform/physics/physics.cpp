#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Platform::Physics {

namespace {

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The slab test in the box's own space. The local ray is the world ray
// mapped through the inverse transform, so its parameter stays the world distance.
std::optional<RaycastHit> HitBox(BoxCollider& box, glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    const glm::vec3 half = glm::abs(box.size) * 0.5f;
    if (!(half.x > 0.f && half.y > 0.f && half.z > 0.f)) return std::nullopt;
    const glm::mat4 toWorld = box.transform().localToWorldMatrix();
    const float det = glm::determinant(glm::mat3(toWorld));
    if (!(std::abs(det) > 1e-12f)) return std::nullopt;
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const glm::vec3 o(toLocal * glm::vec4(origin, 1.f));
    const glm::vec3 d(toLocal * glm::vec4(direction, 0.f));
    const glm::vec3 lo = box.center - half, hi = box.center + half;

    float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            // Parallel to this pair of faces: inside the slab or never.
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis], t2 = (hi[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            enterAxis = axis;
        }
        exit = std::min(exit, t2);
    }
    // Behind, missed, too far, or starting inside the box.
    if (enterAxis < 0 || enter > exit || enter < 0.f || enter > maxDistance) return std::nullopt;

    glm::vec3 localNormal(0.f);
    localNormal[enterAxis] = d[enterAxis] > 0.f ? -1.f : 1.f;
    // Normals go through the inverse transpose, so a stretched box keeps them square to its faces.
    const glm::vec3 normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * localNormal);
    return RaycastHit{&box, &box.gameObject(), origin + direction * enter, normal, enter};
}

}  // namespace

std::vector<RaycastHit> RaycastAll(const World& world, glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    std::vector<RaycastHit> hits;
    const float length = glm::length(direction);
    if (!Finite(origin) || !Finite(direction) || !(length > 0.f) || !std::isfinite(length) || !(maxDistance > 0.f))
        return hits;
    direction /= length;
    for (BoxCollider* box : world.FindComponents<BoxCollider>()) {
        if (!box->enabled()) continue;
        if (auto hit = HitBox(*box, origin, direction, maxDistance)) hits.push_back(*hit);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Raycast(const World& world, glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    std::vector<RaycastHit> hits = RaycastAll(world, origin, direction, maxDistance);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

}  // namespace Platform::Physics
