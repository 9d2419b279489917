#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/tween/easing.h"
#include "platform/tween/tween.h"

namespace Platform::TweenInternal {

class SequenceNode;
class TweenNode;

inline constexpr double kNever = std::numeric_limits<double>::infinity();

// One walk of a tree of tweens, started by an update or a control call. It
// stops as soon as a callback kills its root, pauses it (for updates) or
// controls it anew, so that the newer call alone goes on.
struct Pass {
    TweenNode* root;
    std::uint32_t rootEpoch;
    bool callbacks;
    bool honourPause;

    bool Alive() const;
    Pass Silent() const {
        Pass p = *this;
        p.callbacks = false;
        return p;
    }
};

// The state and time stepping shared by value tweens and sequences. Time is
// kept in double so that many small frames add up to the boundaries exactly
// enough. The full position runs over all loops, from 0 to FullDuration();
// the delay is counted apart.
class TweenNode {
public:
    TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;
    virtual ~TweenNode() = default;

    virtual double LoopDuration() const = 0;
    double FullDuration() const;

    // Root control.
    void Update(double deltaTime);
    void Complete(bool withCallbacks);
    void Kill(bool complete);
    void Restart();
    void Goto(double position);
    void Pause();
    void Play();

    bool IsPlaying() const;
    bool TargetAlive() const { return !targetLife || *targetLife; }
    // A running (active, not complete) tween on `key`, this one or one inside.
    virtual bool HasRunningTweenOn(const void* key) const;

    // Moves the full position to `target` (clamped), running the loops,
    // callbacks and nested items in between in time order.
    void MoveTo(double target, const Pass& pass);
    // The full position of the next moment inside, before the end, at which
    // something fires; a sequence above splits its frame there.
    virtual double NextInnerEvent() const;
    // Ends without callbacks: killed, or the target's life is over.
    void Stop();
    // Rewinds a child whose sequence starts a loop over.
    void RewindNested(const Pass& pass) {
        if (active && started) Rewind(pass);
    }
    // Drops callbacks and accessors once nothing will run them.
    virtual void Release();

    // Settings.
    Easing easing;
    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    const void* targetKey = nullptr;
    std::shared_ptr<const bool> targetLife;
    std::string id;
    bool autoKill = true;
    bool unscaledTime = false;
    bool relative = false;
    std::function<void()> onStart, onPlay, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool active = true;
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool nested = false;
    SequenceNode* parent = nullptr;
    double delayElapsed = 0;
    double full = 0;
    int completedLoops = 0;

protected:
    // First start: read start values, freeze a sequence's layout.
    virtual void Begin() {}
    // Shows the state at `position` seconds into loop `loop`; `fraction` is
    // position over the loop duration (1 for a zero-length loop).
    virtual void Apply(double position, double fraction, int loop, const Pass& pass) = 0;
    // Back to the state before the first moment, start values shown, without callbacks.
    virtual void Rewind(const Pass& pass);
    void MoveBack(double target, const Pass& pass);
    // The sequence's items end with it.
    virtual void StopChildren() {}

    bool Backwards(int loop) const { return loopType == LoopType::Yoyo && loop % 2 == 1; }
    float Eased(double fraction, int loop) const;
    static void Invoke(const std::function<void()>& callback);

private:
    bool Alive(const Pass& pass) const { return pass.Alive() && active; }
    bool Endless() const { return loops < 0; }
    bool StartNow(const Pass& pass);
    void FinishZeroLength(const Pass& pass);
    void Finish(const Pass& pass);
    void KillNow(bool withCallback);
    void ApplyAt(double position, double fraction, int loop, const Pass& pass);

    std::uint32_t epoch_ = 0;
    bool applied_ = false;
    bool playPending_ = true;
    friend struct Pass;
};

}  // namespace Platform::TweenInternal
