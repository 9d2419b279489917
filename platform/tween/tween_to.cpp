/*
 * Creates tweens from a getter and a setter and registers them with the current manager. Float and
 * vector values get a ValueTween of their own type, while integers and single alphas are wrapped
 * as float tweens.
 */
#include "platform/tween/tween_to.h"

#include <cmath>
#include <memory>

#include "platform/tween/tween_manager.h"
#include "platform/tween/value_tween.h"

namespace Platform {

template <TweenValue T>
Tween To(std::function<std::type_identity_t<T>()> getter, std::function<void(std::type_identity_t<T>)> setter,
         T endValue, float duration) {
    auto node =
        std::make_shared<TweenInternal::ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration);
    Tweens().Adopt(node);
    return Tween(std::move(node));
}

// The template's body is visible only in this file, so each value type needs an instantiation here
// to link; int has its own specialization below.
template Tween To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween To<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>, glm::vec2, float);
template Tween To<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>, glm::vec3, float);
template Tween To<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>, glm::vec4, float);

template <>
Tween To<int>(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration) {
    // Halfway from 0 to 3 the float is 1.5, which is written as 2. Floats hold whole numbers
    // exactly only up to 16777216.
    return To<float>([getter = std::move(getter)] { return static_cast<float>(getter()); },
                     [setter = std::move(setter)](float v) { setter(static_cast<int>(std::lround(v))); },
                     static_cast<float>(endValue), duration);
}

Tween ToAlpha(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, float endAlpha,
              float duration) {
    // `getter` is copied, not moved, because the setter needs it too: it rereads the colour so
    // that red, green and blue changes made meanwhile survive.
    return To<float>([getter] { return getter().a; },
                     [getter, setter = std::move(setter)](float a) {
                         glm::vec4 colour = getter();
                         colour.a = a;
                         setter(colour);
                     },
                     endAlpha, duration);
}

}  // namespace Platform
