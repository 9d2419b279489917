#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"

namespace Platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace Platform

namespace Corvala::Slot {

// The mascot's speech balloon: rises by moveY while it grows from nothing,
// then removes itself. A "#" in its text is a line break.
class TeskEffectBalloon : public Platform::Component {
public:
    Platform::Weak<Platform::Text> textMain;
    Platform::Weak<Platform::Image> image;
    float moveY = 200.f;
    float duration = 2.f;
    Platform::Ease easeMove = Platform::Ease::Unset;
    Platform::AnimationCurve easeScale = Platform::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);

    TeskEffectBalloon& SetPos(float x, float y);
    // A duration of 0 means the balloon's own.
    void Play(const std::string& text, float duration);

protected:
    void RemapReferences(const Platform::CloneMap& map) override;
};

// A coin amount with a hint line under it, on a plate sized to them, that
// floats up, fades in and out, and removes itself.
class TeskEffectMoney : public Platform::Component {
public:
    static constexpr int kMinFontSize = 60;
    static constexpr int kMaxFontSize = 150;

    Platform::Weak<Platform::Text> textAmount;
    Platform::Weak<Platform::Text> textHint;
    Platform::Weak<Platform::CanvasGroup> cg;
    Platform::Ease ease = Platform::Ease::Unset;
    // The amount's own size instead of one by the amount (0: by the amount).
    int fixedFontSize = 0;

    // Bigger amounts show bigger, within kMinFontSize .. kMaxFontSize.
    static int AmountFontSize(int amount);
    static int HintFontSize(int amount);
    // The plate around an amount and its hint, wide enough for any of the skins' fonts.
    static glm::vec2 PlateSize(const std::string& amount, int amountSize, const std::string& hint, int hintSize);

    // Fills the texts, sizes the plate to them and shifts the popup by up
    // to 50 units each way.
    TeskEffectMoney& SetText(int amount, const std::string& hint);
    TeskEffectMoney& SetText(const std::string& amount, const std::string& hint);
    // Rises by y over duration + 0.1 s while fading in and out again.
    void Play(float y, float duration);
    // Stays where it is: fades in, shows, and fades out within `seconds`.
    void Show(float seconds);

protected:
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    TeskEffectMoney& SetTextAt(const std::string& amount, int size, const std::string& hint, int hintSize);
};

}  // namespace Corvala::Slot
