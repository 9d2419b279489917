#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/tween/tween_node.h"

namespace Platform::TweenInternal {

// A value moved along a path of offsets from its start, read at the first
// start. The path is sampled at the eased time clamped to 0..1; at the end
// the start value itself is set, so the value ends exactly where it began.
template <class T>
class OffsetTween final : public TweenNode {
public:
    OffsetTween(std::function<T()> getter, std::function<void(T)> setter, std::function<T(float)> path, double duration)
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          path_(std::move(path)),
          duration_(std::max(duration, 0.0)) {}

    double LoopDuration() const override { return duration_; }
    void Release() override {
        TweenNode::Release();
        getter_ = nullptr;
        setter_ = nullptr;
        path_ = nullptr;
    }

protected:
    void Begin() override { start_ = getter_(); }
    void Apply(double, double fraction, int loop, const Pass&) override {
        const float f = std::clamp(Eased(fraction, loop), 0.f, 1.f);
        setter_(f <= 0.f || f >= 1.f ? start_ : start_ + path_(f));
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    std::function<T(float)> path_;
    T start_{};
    double duration_;
};

}  // namespace Platform::TweenInternal
