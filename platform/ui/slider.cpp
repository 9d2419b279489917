#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace Platform {

float Slider::Clamp(float value) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        if (!reportedRange_)
            Log::Write(fmt::format("[Warning] slider \"{}\": range {} .. {} is not finite; using 0 .. 1",
                                   gameObject().name(), minValue, maxValue));
        reportedRange_ = true;
        lo = 0.f;
        hi = 1.f;
    }
    const float clamped = std::clamp(value, lo, hi);
    if (!wholeNumbers) return clamped;
    // Rounding may leave a range with fractional ends; the nearest whole number inside wins.
    const float first = std::ceil(lo), last = std::floor(hi);
    if (first > last) return clamped;
    return std::clamp(std::round(clamped), first, last);
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) {
        Log::Write(fmt::format("[Warning] slider \"{}\": a value that is not a number; keeping {}", gameObject().name(),
                               value_));
        return;
    }
    const float next = Clamp(value);
    const bool changed = next != value_;
    value_ = next;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
    if (minValue == maxValue || !std::isfinite(maxValue - minValue)) return 0.f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) {
        Set(normalized, true);  // reports it
        return;
    }
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.f, 1.f));
}

float Slider::stepSize() const { return wholeNumbers ? 1.f : std::abs(maxValue - minValue) * 0.1f; }

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    if (fillRect) {
        glm::vec2 lo(0.f), hi(1.f);
        if (reversed())
            lo[axis] = 1.f - n;
        else
            hi[axis] = n;
        fillRect->SetAnchors(lo, hi);
    }
    if (handleRect) {
        glm::vec2 lo(0.f), hi(1.f);
        lo[axis] = hi[axis] = reversed() ? 1.f - n : n;
        handleRect->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(glm::vec2 at) {
    // The handle's centre goes under the pointer, so the pointer maps onto
    // the rect the handle travels over (else the fill's, else the slider's).
    const Transform* area = &transform();
    if (handleRect && handleRect->parent())
        area = handleRect->parent();
    else if (fillRect && fillRect->parent())
        area = fillRect->parent();
    const int axis = horizontal() ? 0 : 1;
    const float length = area->rectSize()[axis];
    if (!(std::abs(length) > 0.f)) return;
    const glm::vec2 local(area->InverseTransformPoint({at, 0.f}));
    const float t = std::clamp((local[axis] - area->rectMin()[axis]) / length, 0.f, 1.f);
    SetNormalizedValue(reversed() ? 1.f - t : t);
}

void Slider::OnPointerDown(glm::vec2 at) {
    if (IsInteractable()) SetFromPointer(at);
}

void Slider::OnDrag(glm::vec2 at) {
    if (IsInteractable()) SetFromPointer(at);
}

bool Slider::OnMove(glm::vec2 move) {
    if (!IsInteractable()) return false;
    // Arrows across the slider move the selection as usual.
    const float along = horizontal() ? move.x : move.y;
    if (std::abs(along) < 0.5f) return false;
    // Along it, the arrow moves the handle its way while the value can still
    // go there: a TV remote has no other way out sideways, so the press
    // that reaches an end stops there, and the next one moves the selection
    // on like any other control's would.
    const float towardsMax = (along > 0.f) != reversed() ? 1.f : -1.f;
    const float range = maxValue - minValue;
    if (range == 0.f || !std::isfinite(range)) return false;
    float n = normalizedValue() + towardsMax * stepSize() / std::abs(range);
    // Tenths summed in floats miss the end by a hair; land on it.
    if (std::abs(n - 1.f) < 1e-4f) n = 1.f;
    if (std::abs(n) < 1e-4f) n = 0.f;
    const float before = value_;
    SetNormalizedValue(n);
    return value_ != before;
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // A range changed from outside moves the value into it (a real change).
    if (Clamp(value_) != value_) SetValue(value_);
    UpdateVisuals();
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(fillRect);
    map.Remap(handleRect);
}

}  // namespace Platform
