#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/tween_node.h"

namespace Platform::TweenInternal {

// How a value type blends and what a relative end or an incremental loop adds.
template <class T>
struct Blend {
    static T Mix(const T& from, const T& to, float f) { return from + (to - from) * f; }
    static T Offset(const T& from, const T& to, int loops) { return (to - from) * static_cast<float>(loops); }
    static T Add(const T& value, const T& offset) { return value + offset; }
};

// Rotations take the shortest way round; a relative end turns further from
// the start; incremental loops repeat the same turn.
template <>
struct Blend<glm::quat> {
    static glm::quat Mix(const glm::quat& from, const glm::quat& to, float f) { return glm::slerp(from, to, f); }
    static glm::quat Offset(const glm::quat&, const glm::quat&, int) { return glm::quat(1.f, 0.f, 0.f, 0.f); }
    static glm::quat Add(const glm::quat& value, const glm::quat& turn) { return turn * value; }
};

// A value driven from its start (read at the first start) to an end value.
template <class T>
class ValueTween final : public TweenNode {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, double duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), duration_(std::max(duration, 0.0)) {}

    double LoopDuration() const override { return duration_; }
    void Release() override {
        TweenNode::Release();
        getter_ = nullptr;
        setter_ = nullptr;
    }

protected:
    void Begin() override {
        start_ = getter_();
        if (relative) end_ = Blend<T>::Add(start_, end_);
    }
    void Apply(double, double fraction, int loop, const Pass&) override {
        const float f = Eased(fraction, loop);
        if (loopType != LoopType::Incremental || loop == 0) return setter_(Blend<T>::Mix(start_, end_, f));
        const T shift = Blend<T>::Offset(start_, end_, loop);
        setter_(Blend<T>::Mix(Blend<T>::Add(start_, shift), Blend<T>::Add(end_, shift), f));
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
    double duration_;
};

}  // namespace Platform::TweenInternal
