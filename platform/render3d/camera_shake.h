#pragma once

#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace Platform {

class World;

// How a shake jolts: for `duration` seconds, `vibrato` jolts as far as
// `strength` world units per axis, each turned up to `randomness` degrees
// from the opposite of the last, shrinking to nothing with fadeOut.
struct ShakeSettings {
    float duration = 1.2f;
    float strength = 6.f;
    int vibrato = 12;
    float randomness = 90.f;
    bool fadeOut = true;
};

// Shakes its object's local position (a camera's, or any object's) about
// where it rests, with the position shake tween, and ends exactly there. A
// shake asked for while one runs first puts the object back at rest, so
// quick repeats never leave it displaced.
class CameraShake : public Component {
public:
    CameraShake() = default;
    // A copy starts still: the original's shake stays the original's.
    CameraShake(const CameraShake& other) : Component(other) {}

    Tween Shake(const ShakeSettings& settings = {});
    // Ends a running shake at the rest position.
    void Stop();
    bool IsShaking() const { return running_.IsActive(); }

private:
    Tween running_;
};

// Shakes the main camera (Camera::main), giving it a CameraShake the first
// time; an empty tween when the world has no camera.
Tween ShakeMainCamera(World& world, const ShakeSettings& settings = {});

}  // namespace Platform
