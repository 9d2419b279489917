#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/lifetime.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/easing.h"

namespace Platform {

namespace TweenInternal {
class TweenNode;
}

// What a tween does after each loop: start over, play the next loop
// backwards (same ease on mirrored time), or start over from where the last
// loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

// The controls every tween handle shares. Handles are small shared
// references: copies control the same tween. An empty handle, or one whose
// tween is killed, ignores every call and answers false or 0. Setters return
// the handle for chaining.
template <class Self>
class TweenControls {
public:
    Self& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = kDefaultPeriod);
    Self& SetEase(const AnimationCurve& curve);
    // A named ease or a function; the flash eases blink no faster than Motion() allows.
    Self& SetEase(const Easing& easing);
    Self& SetEase(std::function<float(float)> ease);
    // Waits this long before starting. Inside a sequence it is the start offset instead.
    Self& SetDelay(float seconds);
    // -1 loops forever. Ignored once started or nested.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The key that the manager's queries look for; once `life` turns false
    // the tween ends silently at its next update instead of touching the target.
    Self& SetTarget(const void* key, std::shared_ptr<const bool> life = {});
    Self& SetTarget(const Lifetime& target);
    Self& SetId(std::string id);
    // On by default: a completed tween is killed.
    Self& SetAutoKill(bool autoKill);
    // Advances by the frame's unscaled time.
    Self& SetUnscaledTime(bool unscaled);
    // The end value counts from the start value. Read when the tween starts.
    Self& SetRelative(bool relative = true);

    Self& OnStart(std::function<void()> callback);  // once, when first started after the delay
    Self& OnPlay(std::function<void()> callback);   // when it starts playing and whenever it resumes
    Self& OnUpdate(std::function<void()> callback);
    Self& OnStepComplete(std::function<void()> callback);  // each loop
    Self& OnComplete(std::function<void()> callback);
    Self& OnKill(std::function<void()> callback);

    // Control, for tweens that are not inside a sequence.
    Self& Pause();
    Self& Play();
    // Jumps to the end. With callbacks, everything skipped runs in order
    // (nested starts, completions and callbacks, then OnComplete); without,
    // the values jump silently. Does nothing on endless loops.
    void Complete(bool withCallbacks = true);
    void Kill(bool complete = false);
    // Back to the start, delay included; start values are not read again.
    Self& Restart();
    // Moves to `position` seconds (loops included, delay excluded) without callbacks.
    Self& Goto(float position);

    bool IsActive() const;    // false once killed
    bool IsComplete() const;  // stays true after the kill that follows completion
    bool IsPlaying() const;
    // Infinity for endless loops when loops are included.
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float Delay() const;
    int CompletedLoops() const;
    const std::string& Id() const;

    explicit operator bool() const { return node_ != nullptr; }
    const std::shared_ptr<TweenInternal::TweenNode>& node() const { return node_; }

protected:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<TweenInternal::TweenNode> node) : node_(std::move(node)) {}

    std::shared_ptr<TweenInternal::TweenNode> node_;

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenInternal::TweenNode> node) : TweenControls(std::move(node)) {}
};

extern template class TweenControls<Tween>;

}  // namespace Platform
