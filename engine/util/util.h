#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/particles/particle_system.h"
#include "platform/scene/world.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"

namespace RavvelFramework {

using Callback = std::function<void()>;

// Small stateless helpers the whole engine leans on. Every timed step is an
// empty tween of at least kMinStep seconds whose callbacks carry the work.
class Util {
public:
    static constexpr float kMinStep = 0.01f;

    // A new sequence holding one joined step Tween(duration, onStart, onComplete).
    static Platform::Sequence Sequence(float duration, Callback onStart = {}, Callback onComplete = {});
    // An empty timed step of max(duration, kMinStep) seconds, playing by itself.
    static Platform::Tween Tween(float duration, Callback onStart = {}, Callback onComplete = {});
    static Platform::Tween Tween(Callback onStart, Callback onComplete) {
        return Tween(0.f, std::move(onStart), std::move(onComplete));
    }

    // a + b held within the int range instead of wrapping: balances, experience and pays.
    static constexpr int SaturatedAdd(int a, int b) {
        const std::int64_t sum = static_cast<std::int64_t>(a) + b;
        return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum);
    }

    // A burst: emission on, `amount` at once, emission off.
    static Platform::ParticleSystem& Emit(Platform::ParticleSystem& ps, int amount);

    // "0,0,100,500" → 0, 0, 100, 500. Trailing commas are dropped; spaces
    // around a number and a leading sign are fine; an empty or malformed
    // piece, or one outside 32 bits, fails the whole list.
    static std::optional<std::vector<std::int32_t>> StringToInts(std::string_view text);

    // Clones the template's object and subtree under `parent`, keeping its
    // local placement; then, when `pos` is given, sets the local position
    // (localPosition) or the world position to it.
    template <class T>
    static T& InstantiateAt(const T& original, Platform::Transform& parent, std::optional<glm::vec3> pos = std::nullopt,
                            bool localPosition = true) {
        T& copy = WorldOf(original).Instantiate(original, &parent);
        if (pos) {
            Platform::Transform& t = TransformOf(copy);
            if (localPosition) {
                t.SetLocalPosition(*pos);
            } else {
                t.SetPosition(*pos);
            }
        }
        return copy;
    }
    // The same without a position, then placed on `target`'s world position.
    template <class T>
    static T& InstantiateAt(const T& original, Platform::Transform& parent, const Platform::Transform& target) {
        T& copy = InstantiateAt(original, parent, std::nullopt, true);
        TransformOf(copy).SetPosition(target.position());
        return copy;
    }

    // Destroys every child object at once, from the last to the first.
    static void DestroyChildren(Platform::Component& component) {
        DestroyChildrenWhere(component.gameObject(), [](const Platform::SceneObject&) { return true; });
    }
    // Only the children carrying a T; the others stay.
    template <class T>
    static void DestroyChildren(Platform::Component& component) {
        DestroyChildren<T>(component.gameObject());
    }
    template <class T>
    static void DestroyChildren(Platform::SceneObject& object) {
        DestroyChildrenWhere(object, [](const Platform::SceneObject& o) { return o.GetComponent<T>() != nullptr; });
    }

    // A random permutation of 0 .. length - 1 (Fisher–Yates).
    static std::vector<std::int32_t> GetRandomizedIndexes(int length);

private:
    static void DestroyChildrenWhere(Platform::SceneObject& object,
                                     const std::function<bool(const Platform::SceneObject&)>& which);

    template <class T>
    static Platform::World& WorldOf(const T& original) {
        if constexpr (std::is_same_v<T, Platform::SceneObject>) {
            return original.world();
        } else {
            return original.gameObject().world();
        }
    }
    template <class T>
    static Platform::Transform& TransformOf(T& copy) {
        return copy.transform();
    }
};

}  // namespace RavvelFramework
