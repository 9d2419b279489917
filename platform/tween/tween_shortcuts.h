#pragma once

#include <glm/glm.hpp>

#include "platform/scene/transform.h"
#include "platform/tween/tween.h"

namespace Platform {

// Tweens of a transform's placement. Each targets the transform (key: its
// address; life: its scene object's), so a destroyed object's tweens end
// quietly and TweenManager's queries find them by &transform.

enum class RotateMode {
    Fast,           // the shortest way to the end orientation (360 turns nowhere)
    FastBeyond360,  // the Euler angles themselves move (720 on an axis turns twice)
};

Tween Move(Transform& transform, glm::vec3 end, float duration);  // world position
Tween LocalMove(Transform& transform, glm::vec3 end, float duration);
Tween LocalMoveX(Transform& transform, float end, float duration);
Tween LocalMoveY(Transform& transform, float end, float duration);
Tween AnchoredMove(Transform& transform, glm::vec2 end, float duration);
Tween Scale(Transform& transform, glm::vec3 end, float duration);  // local scale
Tween Scale(Transform& transform, float end, float duration);
Tween Rotate(Transform& transform, glm::vec3 endDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, glm::vec3 endDegrees, float duration, RotateMode mode = RotateMode::Fast);

// Swings out by `punch` and back, ending exactly where it started (local
// position, local scale, local Euler angles). Linear unless eased otherwise;
// the shape is PunchOffset's.
Tween PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
Tween PunchRotation(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);

// Jolts randomly about the start and ends exactly there; randomness comes
// from the current tween manager. Linear unless eased otherwise; the shape
// is ShakePath's. A single strength applies to every axis.
Tween ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.f,
                    bool fadeOut = true);
Tween ShakePosition(Transform& transform, float duration, float strength, int vibrato = 10, float randomness = 90.f,
                    bool fadeOut = true);
Tween ShakeRotation(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.f,
                    bool fadeOut = true);
Tween ShakeRotation(Transform& transform, float duration, float strength, int vibrato = 10, float randomness = 90.f,
                    bool fadeOut = true);
Tween ShakeScale(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.f,
                 bool fadeOut = true);
Tween ShakeScale(Transform& transform, float duration, float strength, int vibrato = 10, float randomness = 90.f,
                 bool fadeOut = true);

}  // namespace Platform
