#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace Platform

namespace RavvelFramework {
class Symbol;
}

namespace Corvala::Slot {

// Pages through the pay table one topic at a time: the arrow buttons, the
// Left and Right keys, the pad's shoulders and cross, a swipe across the page.
// Each opening starts at the first page, its pictures in the symbols' looks
// of the moment (a machine skin repaints the symbols after the build).
class PayTablePager : public Platform::Component {
public:
    struct Page {
        Platform::Weak<Platform::SceneObject> object;
        std::string title;
    };
    // A picture on a page and the symbol it shows.
    struct Picture {
        Platform::Weak<Platform::Image> image;
        Platform::Weak<const RavvelFramework::Symbol> symbol;
    };
    // A swipe pages when it runs this far across, in canvas units.
    static constexpr float kSwipe = 160.f;

    std::vector<Page> pages;
    std::vector<Picture> pictures;
    Platform::Weak<Platform::Text> title;
    // "2 / 6".
    Platform::Weak<Platform::Text> pageNumber;
    Platform::Weak<Platform::Button> previousButton;
    Platform::Weak<Platform::Button> nextButton;

    int current() const { return current_; }
    // To the page `index`, held to the first and the last.
    void Show(int index);
    void Next() { Show(current_ + 1); }
    void Previous() { Show(current_ - 1); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    int current_ = 0;
    bool swiping_ = false;
    glm::vec2 swipeFrom_{0.f};
    Platform::Connections connections_;
};

}  // namespace Corvala::Slot
