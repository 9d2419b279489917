/*
 * Makes tweens of a transform's position, scale and rotation by pairing a getter and a setter of
 * Transform with an end value or a path of offsets. The public functions only choose the pair; the
 * helpers above them build the node, give it to the current manager and target it at the
 * transform, or let To do the first two. A manager must therefore exist on the thread before a
 * call.
 */
#include "platform/tween/tween_shortcuts.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/scene_object.h"
#include "platform/tween/offset_tween.h"
#include "platform/tween/punch.h"
#include "platform/tween/shake_path.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_to.h"
#include "platform/tween/value_tween.h"

namespace Platform {

namespace {

template <class T>
using Getter = T (Transform::*)() const;
template <class T>
using Setter = void (Transform::*)(T);

// Sets both key and life: the address answers queries, and the life token lets the node stop
// before its lambdas touch a destroyed transform.
Tween Targeted(Tween tween, Transform& transform) {
    return tween.SetTarget(&transform, transform.gameObject().LifeToken());
}

template <class Node>
Tween Adopted(std::shared_ptr<Node> node, Transform& transform) {
    // Adopt gets its own shared pointer first; moving node into the handle beforehand would leave
    // nothing to adopt.
    Tweens().Adopt(node);
    return Targeted(Tween(std::move(node)), transform);
}

// Makes the node itself rather than calling To, whose TweenValue does not admit the quaternions
// that RotateWith passes.
template <class T>
Tween ToProperty(Transform& transform, Getter<T> get, Setter<T> set, T end, float duration) {
    // The lambdas hold the transform by reference and run later, so the target set by Adopted must
    // stay on the tween.
    auto node =
        std::make_shared<TweenInternal::ValueTween<T>>([&transform, get] { return (transform.*get)(); },
                                                       [&transform, set](T v) { (transform.*set)(v); }, end, duration);
    return Adopted(std::move(node), transform);
}

// Goes through To, which puts the tween on the current manager, so only the target is left to set.
Tween LocalMoveAxis(Transform& transform, int axis, float end, float duration) {
    return Targeted(To<float>([&transform, axis] { return transform.localPosition()[axis]; },
                              [&transform, axis](float v) {
                                  // The position is read afresh at every write and one axis
                                  // replaced, so LocalMoveX and LocalMoveY can run together on one
                                  // transform.
                                  glm::vec3 p = transform.localPosition();
                                  p[axis] = v;
                                  transform.SetLocalPosition(p);
                              },
                              end, duration),
                    transform);
}

Tween RotateWith(Transform& transform, Getter<glm::quat> getQuat, Setter<glm::quat> setQuat, Getter<glm::vec3> getEuler,
                 Setter<glm::vec3> setEuler, glm::vec3 end, float duration, RotateMode mode) {
    // Euler angles blend as plain numbers, so 0 to 270 passes 135 half way under linear easing.
    if (mode == RotateMode::FastBeyond360) return ToProperty(transform, getEuler, setEuler, end, duration);
    // A quaternion end keeps only the orientation, and slerp takes the short arc: from 0, 270
    // about one axis becomes 90 the other way.
    return ToProperty(transform, getQuat, setQuat, QuaternionFromEuler(end), duration);
}

Tween AlongPath(Transform& transform, Getter<glm::vec3> get, Setter<glm::vec3> set,
                std::function<glm::vec3(float)> path, float duration) {
    auto node = std::make_shared<TweenInternal::OffsetTween<glm::vec3>>(
        [&transform, get] { return (transform.*get)(); }, [&transform, set](glm::vec3 v) { (transform.*set)(v); },
        std::move(path), duration);
    // The path already carries the shape over time, so it is run linearly; a later SetEase by the
    // caller replaces this.
    return Adopted(std::move(node), transform).SetEase(Ease::Linear);
}

Tween Punch(Transform& transform, Getter<glm::vec3> get, Setter<glm::vec3> set, glm::vec3 punch, float duration,
            int vibrato, float elasticity) {
    // The punch settings are captured by value, since the path is asked for offsets after this
    // call has returned.
    return AlongPath(
        transform, get, set,
        [punch, vibrato, elasticity](float t) { return PunchOffset(punch, t, vibrato, elasticity); }, duration);
}

Tween Shake(Transform& transform, Getter<glm::vec3> get, Setter<glm::vec3> set, float duration, glm::vec3 strength,
            int vibrato, float randomness, bool fadeOut) {
    // Built once per call with the current manager's random source, then owned by the lambda, so
    // every frame follows the same path.
    ShakePath path(Tweens().random(), strength, vibrato, randomness, fadeOut);
    return AlongPath(
        transform, get, set, [path = std::move(path)](float t) { return path(t); }, duration);
}

}  // namespace

Tween Move(Transform& transform, glm::vec3 end, float duration) {
    return ToProperty(transform, &Transform::position, &Transform::SetPosition, end, duration);
}

Tween LocalMove(Transform& transform, glm::vec3 end, float duration) {
    return ToProperty(transform, &Transform::localPosition, &Transform::SetLocalPosition, end, duration);
}

Tween LocalMoveX(Transform& transform, float end, float duration) { return LocalMoveAxis(transform, 0, end, duration); }
Tween LocalMoveY(Transform& transform, float end, float duration) { return LocalMoveAxis(transform, 1, end, duration); }

Tween AnchoredMove(Transform& transform, glm::vec2 end, float duration) {
    return ToProperty(transform, &Transform::anchoredPosition, &Transform::SetAnchoredPosition, end, duration);
}

Tween Scale(Transform& transform, glm::vec3 end, float duration) {
    return ToProperty(transform, &Transform::localScale, &Transform::SetLocalScale, end, duration);
}

Tween Scale(Transform& transform, float end, float duration) { return Scale(transform, glm::vec3(end), duration); }

Tween Rotate(Transform& transform, glm::vec3 endDegrees, float duration, RotateMode mode) {
    return RotateWith(transform, &Transform::rotation, &Transform::SetRotation, &Transform::eulerAngles,
                      &Transform::SetEulerAngles, endDegrees, duration, mode);
}

Tween LocalRotate(Transform& transform, glm::vec3 endDegrees, float duration, RotateMode mode) {
    return RotateWith(transform, &Transform::localRotation, &Transform::SetLocalRotation, &Transform::localEulerAngles,
                      &Transform::SetLocalEulerAngles, endDegrees, duration, mode);
}

Tween PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(transform, &Transform::localPosition, &Transform::SetLocalPosition, punch, duration, vibrato,
                 elasticity);
}

Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(transform, &Transform::localScale, &Transform::SetLocalScale, punch, duration, vibrato, elasticity);
}

Tween PunchRotation(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    // The punch is a vec3 of offsets, so the rotation goes through Euler angles rather than a
    // quaternion.
    return Punch(transform, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, punch, duration, vibrato,
                 elasticity);
}

Tween ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return Shake(transform, &Transform::localPosition, &Transform::SetLocalPosition, duration, strength, vibrato,
                 randomness, fadeOut);
}

Tween ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // The explicit vec3 picks the other overload; passing the float on would call this function
    // again without end. A strength of 0.5 becomes (0.5, 0.5, 0.5).
    return ShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween ShakeRotation(Transform& transform, float duration, glm::vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return Shake(transform, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, duration, strength, vibrato,
                 randomness, fadeOut);
}

Tween ShakeRotation(Transform& transform, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeRotation(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween ShakeScale(Transform& transform, float duration, glm::vec3 strength, int vibrato, float randomness,
                 bool fadeOut) {
    return Shake(transform, &Transform::localScale, &Transform::SetLocalScale, duration, strength, vibrato, randomness,
                 fadeOut);
}

// The duration comes before the strength, the other way round from the punches, and both are
// floats here, so swapped arguments still compile.
Tween ShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeScale(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

}  // namespace Platform
