#include "platform/render3d/camera_shake.h"

#include "platform/render3d/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/motion.h"
#include "platform/tween/tween_shortcuts.h"

namespace Platform {

Tween CameraShake::Shake(const ShakeSettings& settings) {
    Stop();
    // Reduced motion keeps the shake's time (what waits for it still waits) but moves nothing.
    running_ = ShakePosition(transform(), settings.duration, Motion().ShakeStrength(settings.strength),
                             settings.vibrato, settings.randomness, settings.fadeOut);
    return running_;
}

void CameraShake::Stop() {
    // Completing silently sets the start position back; the tween then ends.
    if (running_.IsActive()) running_.Complete(false);
    running_.Kill();
    running_ = Tween();
}

Tween ShakeMainCamera(World& world, const ShakeSettings& settings) {
    Camera* camera = Camera::main(world);
    if (!camera) return Tween();
    SceneObject& object = camera->gameObject();
    // Reusing the component lets Stop reach the earlier shake; a second one would take a displaced
    // position as its rest.
    CameraShake* shake = object.GetComponent<CameraShake>();
    if (!shake) shake = object.AddComponent<CameraShake>();
    return shake->Shake(settings);
}

}  // namespace Platform
