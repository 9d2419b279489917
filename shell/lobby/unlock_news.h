#pragma once

#include <vector>

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "shell/skins/skin_catalogue.h"

namespace Platform {
class SceneObject;
class Text;
}  // namespace Platform

// The lobby's word on machines the player's level has opened since the last
// visit: "New machine unlocked: Candy Land!" for a while, once: the store
// keeps the level told up to. The carousel still unlocks each as it comes to
// the front.
class UnlockNews : public Platform::Component {
public:
    static constexpr float kShowTime = 4.f;

    std::vector<CatalogueSkin> machines;
    Platform::Weak<Platform::Text> line;
    // What the line sits on, shown with it.
    Platform::Weak<Platform::SceneObject> plate;

protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    float shownFor_ = 0.f;
};
