/*
 * Picks the camera to draw with and converts between world space and the design canvas. The
 * matrices and both conversions read the settings through the clamped getters, so drawing and
 * picking agree even when a field is out of range.
 */
#include "platform/render3d/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_view.h"

namespace Platform {

namespace {
constexpr float kAspect = CanvasView::kDesign.x / CanvasView::kDesign.y;
}

Camera* Camera::main(const World& world) {
    Camera* first = nullptr;
    for (Camera* camera : world.FindComponents<Camera>()) {
        if (!camera->enabled()) continue;
        // A marked camera ends the search at once; the first unmarked one is only kept as a
        // fallback.
        if (camera->isMain) return camera;
        if (!first) first = camera;
    }
    return first;
}

float Camera::clampedFieldOfView() const {
    // NaN is caught first because clamp would let it through.
    return std::isnan(fieldOfView) ? 60.f : std::clamp(fieldOfView, 1.f, 179.f);
}

float Camera::clampedNear() const { return std::isfinite(nearClipPlane) ? std::max(nearClipPlane, 1e-3f) : 0.3f; }

float Camera::clampedFar() const {
    const float nearPlane = clampedNear();
    // The 0.1 percent margin keeps the projection's depth range from collapsing: near 0.3 with far
    // 0.2 gives 1000.3.
    return std::isfinite(farClipPlane) && farClipPlane > nearPlane * 1.001f ? farClipPlane : nearPlane + 1000.f;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const glm::mat4 placement = glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(placement);
}

glm::mat4 Camera::projectionMatrix() const {
    // Left-handed: depth grows along +z, as the camera looks.
    return glm::perspectiveLH_NO(glm::radians(clampedFieldOfView()), kAspect, clampedNear(), clampedFar());
}

std::optional<glm::vec3> Camera::WorldToCanvas(glm::vec3 world) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.f);
    // Written as a negation so that a NaN depth is turned away too. Past this test clip.w, which
    // equals the depth, is above 0 and can be divided by.
    if (!(view.z >= clampedNear())) return std::nullopt;
    const glm::vec4 clip = projectionMatrix() * view;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec3((ndc + 1.f) * 0.5f * CanvasView::kDesign, view.z);
}

Ray Camera::CanvasPointToRay(glm::vec2 canvas) const {
    const float tanHalf = std::tan(glm::radians(clampedFieldOfView()) * 0.5f);
    const glm::vec2 ndc = canvas / CanvasView::kDesign * 2.f - 1.f;
    // A point on the plane at depth 1, undoing the projection: with 60 degrees, the middle of the
    // right edge gives about (1.03, 0, 1).
    const glm::vec3 local(ndc.x * tanHalf * kAspect, ndc.y * tanHalf, 1.f);
    const Transform& t = transform();
    return {t.position(), glm::normalize(t.rotation() * local)};
}

}  // namespace Platform
