#pragma once

#include <cstdint>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class Button;
class SceneObject;
class Selectable;
class Transform;
class World;
}  // namespace Platform

// The lobby's back key ends the game only once the player says so: "Leave
// Tesk Slots?" with YES ("Button Yes") and NO ("Button No") over a dim page
// that takes every click meant for the lobby. It covers the lobby while it
// asks (an overlay on the scene manager's stack). With keys or a pad the
// focus starts on NO and goes between the two only; Enter, Space or A press
// it; Escape, the pad's B or Back answer NO. YES ends the game (status 0);
// NO puts the focus back where it was.
class LeaveQuestion : public Platform::Component {
public:
    static constexpr const char* kQuestion = "Leave Tesk Slots?";

    // The page with its panel, hidden until asked; the two answers are on it.
    Platform::Weak<Platform::SceneObject> dialog;
    Platform::Weak<Platform::Button> yesButton;
    Platform::Weak<Platform::Button> noButton;

    void Ask();
    void Stay();
    void Leave();
    bool asking() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Weak<Platform::Selectable> focusBefore_;
    // The back key that asked is not also the one that answers.
    std::int64_t askedOnFrame_ = -1;
    Platform::Connections connections_;
};

// The question's page over the whole lobby canvas, hidden; its component sits on `canvas`.
LeaveQuestion& BuildLeaveQuestion(Platform::World& world, Platform::Transform& canvas);
