#pragma once

#include <string>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace Platform {
class Image;
class SceneObject;
class Text;
}  // namespace Platform

namespace RavvelFramework {

// The menu of a demonstration screen: shows one of several machine screens
// at a time, toggles the language picture and reads out the frame rate.
class DemoMenu : public Platform::Component {
public:
    struct DemoCanvas {
        // The machine screen's root object.
        Platform::Weak<Platform::SceneObject> canvas;
    };

    std::vector<DemoCanvas> list;
    Platform::Weak<Platform::SceneObject> menu;
    Platform::Weak<Platform::Image> imageLanguage;
    std::string spriteEN;
    std::string spriteJP;
    Platform::Weak<Platform::Text> textFPS;
    bool showFPS = false;
    // Seconds between frame-rate read-outs.
    float frequency = 1.f;

    void ToggleMenu();
    void ToggleLanguage();
    // Shows screen `index` in place of the current one and closes the menu.
    // An index outside the list is a wiring fault: logged, and only the menu closes.
    void SwitchSlot(int index);

    // The index in `list` of the screen shown now; -1 when none was active at creation.
    int currentIndex() const { return current_; }
    bool menuOpen() const;

protected:
    void Awake() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine FPS();
    void CloseMenu();

    int current_ = -1;
};

}  // namespace RavvelFramework
