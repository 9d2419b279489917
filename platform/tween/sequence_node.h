#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/tween_node.h"

namespace Platform::TweenInternal {

// A timeline of tweens and callbacks that is itself a tween. Its layout is
// fixed from the moment it starts or is nested: later additions are refused.
//
// Moving the timeline from a to b runs everything that happens in (a, b] in
// time order: the frame is split at every item start, end and callback, and
// at the loop ends of the items running inside, so a long frame and many
// short ones run the same callbacks in the same order. Items that happen at
// the same moment go in insertion order, ends before starts.
class SequenceNode final : public TweenNode {
public:
    SequenceNode() { easing = Ease::Linear; }
    ~SequenceNode() override;

    double LoopDuration() const override { return length_; }
    bool Takes(const TweenNode& node) const;
    bool Locked() const { return started || nested || !active; }

    // Each returns false, changing nothing, when the sequence is locked or
    // the tween cannot be taken; the tween then keeps running on its own.
    bool Append(const std::shared_ptr<TweenNode>& node);
    bool Join(const std::shared_ptr<TweenNode>& node);
    bool Insert(double at, const std::shared_ptr<TweenNode>& node);
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(double at, std::function<void()> callback);
    void JoinCallback(std::function<void()> callback);

    bool HasRunningTweenOn(const void* key) const override;
    double NextInnerEvent() const override;
    void Release() override;

protected:
    void Begin() override;
    void Apply(double position, double fraction, int loop, const Pass& pass) override;
    void Rewind(const Pass& pass) override;
    void StopChildren() override;

private:
    struct Item {
        double at;
        double end;
        std::shared_ptr<TweenNode> node;  // or a callback
        std::function<void()> callback;
    };

    bool Add(double at, const std::shared_ptr<TweenNode>& node);
    void AddCallback(double at, std::function<void()> callback);
    void MoveTimeline(double to, bool playingForward, const Pass& pass);
    void Forward(double to, const Pass& pass);
    void Backward(double to, const Pass& pass);
    double NextStop(double from, bool inclusive, double to, bool withInner) const;
    void Drive(const Item& item, double time, const Pass& pass) const;
    void RewindChildren(const Pass& pass);
    bool Running(const Item& item, double time) const;

    std::vector<Item> items_;
    std::vector<double> boundaries_;  // sorted item starts and ends, from Begin on
    double length_ = 0;
    double joinPoint_ = 0;  // where the last addition started
    double timeline_ = 0;
    bool fresh_ = true;  // the timeline's start is still to be run
    int lastLoop_ = 0;
};

}  // namespace Platform::TweenInternal
