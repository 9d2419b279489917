#pragma once

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

namespace RavvelFramework {

// Sits on an object made for one effect (a border flash, a trail) and
// destroys the object once the tween that animates it has ended: completed,
// killed, or cut short with the sequence it was joined into. A completion
// callback alone would leak the copy whenever a display is cut short.
class EffectCopy : public Platform::Component {
public:
    Platform::Tween tween;

    // Ties `copy` to `animation` and hands the tween back.
    static Platform::Tween Bind(Platform::SceneObject& copy, Platform::Tween animation) {
        copy.AddComponent<EffectCopy>()->tween = animation;
        return animation;
    }

protected:
    void Update() override {
        if (!tween.IsActive() || tween.IsComplete()) world().Destroy(gameObject());
    }
};

}  // namespace RavvelFramework
