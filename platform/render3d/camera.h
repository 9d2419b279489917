#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace Platform {

class World;

// A straight line from `origin` along the unit vector `direction`.
struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};
};

// A perspective view of the 3D world onto the whole 1920 x 1080 design
// canvas. It clears nothing: the UI drawn before it stays and the UI drawn
// after it covers it (see UIRenderer).
//
// Axes follow the scene's own: x right, y up, and a camera looks along its
// local +z. So a camera with no rotation, placed at the carousel's centre
// and pulled back along -z, looks at the front machine, which stands along
// -z from the centre. Only the transform's position and rotation count; a
// scale on the camera or its parents does not stretch the view.
class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees; kept within 1 .. 179
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    // Preferred by main() over cameras without the mark.
    bool isMain = false;
    // Distant cards are tinted: from fadeStart (view depth) towards fadeTint,
    // fully at fadeEnd. Off while fadeEnd is not beyond fadeStart.
    float fadeStart = 0.f;
    float fadeEnd = 0.f;
    glm::vec4 fadeTint{1.f};

    // The first active and enabled camera marked isMain in hierarchy order,
    // else the first active and enabled one; null when there is none.
    static Camera* main(const World& world);

    // World to view space: x right, y up, z the depth ahead of the camera.
    glm::mat4 viewMatrix() const;
    // View space to clip space (depth -1 at the near plane, 1 at the far one).
    glm::mat4 projectionMatrix() const;

    // The canvas point (units, y up) where `world` appears, and its depth
    // ahead of the camera as z; none when it lies nearer than the near plane
    // (behind the camera included). Points off the canvas come out beyond
    // 0 .. 1920 and 0 .. 1080.
    std::optional<glm::vec3> WorldToCanvas(glm::vec3 world) const;
    // The ray from the camera through a canvas point (for picking with the pointer).
    Ray CanvasPointToRay(glm::vec2 canvas) const;

    // The settings made sane: field of view 1 .. 179, near above 0, far beyond near.
    float clampedFieldOfView() const;
    float clampedNear() const;
    float clampedFar() const;
};

}  // namespace Platform
