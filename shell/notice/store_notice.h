#pragma once

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class Runtime;
class SceneObject;
class Text;
}  // namespace Platform

// The one line on screen about saving: "Could not save: try again" for a
// while after a commit fails, and for as long as commits keep failing;
// "Progress cannot be saved now" while the store is read-only or lives in
// memory only. While commits fail it tries one now and then, so the screen
// (and the purchases it stops) come back once the disk takes writes again.
class StoreNotice : public Platform::Component {
public:
    static constexpr const char* kCouldNotSave = "Could not save: try again";
    static constexpr const char* kCannotSave = "Progress cannot be saved now";
    // How long the line stays after a single failed commit, and between two tries.
    static constexpr float kShowTime = 4.f;
    static constexpr float kRetryTime = 2.f;

    Platform::Weak<Platform::Text> line;
    // What the line sits on, shown with it.
    Platform::Weak<Platform::SceneObject> plate;

    // The line now, "" when there is nothing to say.
    const char* Message() const;

protected:
    void Start() override;
    void Update() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Show();

    int failuresSeen_ = 0;
    float shownFor_ = 0.f;
    float retryIn_ = kRetryTime;
};

// Whether the store can record a purchase now: false (and the notice shows
// why) when it is read-only, in memory only or failing.
bool StoreTakesPurchases();

// Gives the lobby, the machine scene and the coin shop their notice line
// (the object "Text Store Notice") as they load.
void AddStoreNotice(Platform::Runtime& runtime);
