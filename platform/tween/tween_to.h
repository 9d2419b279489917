#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/tween/tween.h"

namespace Platform {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4>;

// A tween on the current manager from the value `getter` reads when the
// tween starts (after its delay, or when its sequence reaches it) to
// `endValue` over `duration` seconds, written through `setter` on every
// update. The value type comes from `endValue`. Integers move in floating
// point and are rounded to the nearest; a vec4 is a colour (RGBA).
template <TweenValue T>
Tween To(std::function<std::type_identity_t<T>()> getter, std::function<void(std::type_identity_t<T>)> setter,
         T endValue, float duration);

template <>
Tween To<int>(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);

// Moves only the alpha of a colour.
Tween ToAlpha(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, float endAlpha, float duration);

}  // namespace Platform
