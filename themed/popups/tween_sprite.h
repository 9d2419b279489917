#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"

namespace Platform {
class CanvasGroup;
class Text;
class Transform;
}  // namespace Platform

namespace Corvala::Slot {

class TweenSprite;

// One animation step of a banner. A channel whose easing is Unset is left
// alone in this step; the step still lasts `duration`.
struct TSTween {
    float duration = 0.f;
    Platform::Ease easeFade = Platform::Ease::Unset;
    Platform::Ease easeScale = Platform::Ease::Unset;
    Platform::Ease easeRotation = Platform::Ease::Unset;
    Platform::Ease easeMove = Platform::Ease::Unset;
    float alpha = 0.f;
    float scale = 0.f;
    glm::vec3 rotation{0.f};  // degrees, reached the short way round
    glm::vec2 anchorPos{0.f};

    void Start(TweenSprite& sprite) const;
};

// A banner template that plays copies of itself: each copy runs `tweens`
// back to back and destroys itself one step duration after the last step
// began. The template itself is never consumed (keep it inactive).
class TweenSprite : public Platform::Component {
public:
    Platform::Transform* targetParent = nullptr;  // none: the template's own parent
    std::vector<TSTween> tweens;
    float delay = 0.f;
    bool zeroScaleOnAwake = false;
    bool zeroAlphaOnAwake = false;
    std::string sound;  // not played by the sprite
    Platform::Weak<Platform::CanvasGroup> cg;
    Platform::Weak<Platform::Text> text;

    // Sets the caption; a size of 0 or less restores the size the caption had
    // before the first SetText. Called on the template, so copies inherit it.
    TweenSprite& SetText(const std::string& s, int size);
    // Plays a copy of the template and returns it. `_delay` replaces the
    // template's own delay, which is only waited for when it is above 0.
    TweenSprite& Play(std::optional<float> _delay = std::nullopt);
    // The next step of a copy, or its end.
    void _Play();

    int index() const { return index_; }
    int originalFontSize() const { return originalFontSize_; }

protected:
    void Awake() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void DestroySelf();

    int index_ = 0;
    int originalFontSize_ = 0;
};

}  // namespace Corvala::Slot
