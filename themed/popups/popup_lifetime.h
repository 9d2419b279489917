#pragma once

#include <functional>
#include <memory>

#include "engine/util/util.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

namespace Corvala::Slot {

// A popup lives as long as the tweens that drive it: killed early (a scene
// change, KillAll on it) as well as played out, they take its object with
// them, so no popup is left on screen half-played.

inline void DestroyPopup(const Platform::Weak<Platform::Component>& popup) {
    if (Platform::Component* p = popup.Get()) p->world().Destroy(p->gameObject());
}

// The tween that ends the popup: when it is done or killed, the popup goes.
inline Platform::Tween& DestroyWithTween(Platform::Tween& tween, Platform::Component& popup) {
    tween.SetTarget(popup).OnKill([self = Platform::Weak<Platform::Component>(&popup)] { DestroyPopup(self); });
    return tween;
}

// A wait of `seconds` on the popup that runs `next` when it completes; killed
// before that, it destroys the popup instead.
inline Platform::Tween WaitThen(Platform::Component& popup, float seconds, std::function<void()> next) {
    auto done = std::make_shared<bool>(false);
    Platform::Weak<Platform::Component> self(&popup);
    Platform::Tween wait = RavvelFramework::Util::Tween(seconds, {}, [done, self, next = std::move(next)] {
        *done = true;
        if (self) next();
    });
    wait.SetTarget(popup).OnKill([done, self] {
        if (!*done) DestroyPopup(self);
    });
    return wait;
}

}  // namespace Corvala::Slot
