#pragma once

#include <glm/vec2.hpp>

#include "platform/core/channel.h"
#include "platform/ui/selectable.h"

namespace Platform {

class Transform;

// A value between minValue and maxValue that the player drags, taps or steps
// with the arrows, shown as a fill and a handle. The fill's anchors cover
// the start of its parent's rect up to the value; the handle's anchors sit
// at the value along its parent's rect. Both keep their own size delta and
// anchored position, so the art can overhang its track. The handle is
// normally the target graphic, so it shows the pressed and selected sprites.
// A range with minValue above maxValue runs backwards.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Transform* fillRect = nullptr;
    Transform* handleRect = nullptr;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    // The value after every real change, whoever made it (code, pointer or keys).
    Channel<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range and rounded when wholeNumbers; raises
    // onValueChanged only when the value differs afterwards.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);
    // One arrow press: a tenth of the range, or 1 with whole numbers.
    float stepSize() const;

    // Puts the fill and handle anchors at the value now.
    void UpdateVisuals();

    // Pressing jumps the value to the pointer, dragging follows it.
    void OnPointerDown(glm::vec2 at) override;
    void OnDrag(glm::vec2 at) override;
    bool OnMove(glm::vec2 direction) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    bool horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(glm::vec2 at);

    float value_ = 0.f;
    mutable bool reportedRange_ = false;  // the bad range is told once
};

}  // namespace Platform
