/*
 * Steps a tween through its delay, start, loops and end, running its callbacks on the way. Update
 * and the seeking calls each make a Pass and hand it to MoveTo, which walks forwards loop by loop
 * or jumps back through MoveBack; values go out through ApplyAt. A callback may control or kill
 * the tween it runs from, so the pass is checked again before work goes on. Raising epoch_ is what
 * ends older passes.
 */
#include "platform/tween/tween_node.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/sequence_node.h"

namespace Platform::TweenInternal {

bool Pass::Alive() const { return root->active && root->epoch_ == rootEpoch && (!honourPause || root->playing); }

double TweenNode::FullDuration() const { return Endless() ? kNever : LoopDuration() * loops; }

void TweenNode::Invoke(const std::function<void()>& callback) {
    // A copy: the callback may replace or release the one it runs from.
    if (!callback) return;
    const std::function<void()> copy = callback;
    copy();
}

// Odd yoyo loops read the curve from its end: a quarter into loop 1 is eased at 0.75.
float TweenNode::Eased(double fraction, int loop) const {
    return easing(static_cast<float>(Backwards(loop) ? 1.0 - fraction : fraction));
}

bool TweenNode::IsPlaying() const {
    if (!active || complete) return false;
    if (!nested) return playing;
    return started && parent && parent->IsPlaying();
}

bool TweenNode::HasRunningTweenOn(const void* key) const { return active && !complete && targetKey == key; }

// The next inner loop boundary. With loops 3 and a duration of 2, completedLoops 0 gives 2, 1
// gives 4, and 2 gives kNever, as the end itself is not an inner event.
double TweenNode::NextInnerEvent() const {
    const double d = LoopDuration();
    if (!started || complete || !active || d <= 0) return kNever;
    if (!Endless() && completedLoops + 1 >= loops) return kNever;
    return (completedLoops + 1) * d;
}

void TweenNode::Update(double deltaTime) {
    if (!active || nested) return;
    // A paused tween of a target that is gone would otherwise wait forever.
    if (!TargetAlive()) return Stop();
    if (!playing) return;
    if (delayElapsed < delay) {
        const double left = delay - delayElapsed;
        if (deltaTime < left) {
            delayElapsed += deltaTime;
            return;
        }
        // Time past the delay goes into the tween: with 0.1 left, a frame of 0.3 moves it by 0.2.
        deltaTime -= left;
        delayElapsed = delay;
    }
    const Pass pass{this, epoch_, true, true};
    if (!started && !StartNow(pass)) return;
    if (playPending_) {
        // Cleared before the call, so that a Play() or Restart() made inside onPlay can set it
        // again.
        playPending_ = false;
        Invoke(onPlay);
        if (!Alive(pass)) return;
    }
    MoveTo(full + deltaTime, pass);
}

bool TweenNode::StartNow(const Pass& pass) {
    if (!TargetAlive()) {
        Stop();
        return false;
    }
    // Set before Begin and onStart, so a control call from onStart does not start the tween twice.
    started = true;
    Begin();
    if (pass.callbacks) Invoke(onStart);
    return Alive(pass);
}

// The one way values are written, so a dead target is never touched.
void TweenNode::ApplyAt(double position, double fraction, int loop, const Pass& pass) {
    if (!TargetAlive()) return Stop();
    applied_ = true;
    Apply(position, fraction, loop, pass);
}

void TweenNode::MoveTo(double target, const Pass& pass) {
    if (!active) return;
    if (!TargetAlive()) return Stop();
    const double length = FullDuration();
    target = std::clamp(target, 0.0, length);
    if (!started && !StartNow(pass)) return;
    if (target < full) return MoveBack(target, pass);
    // A position already shown needs no work, unless it is the end: a zero-length tween has
    // target, full and length all 0 and must still finish.
    if (complete || (applied_ && target == full && target < length)) return;
    const double d = LoopDuration();
    if (d <= 0) return FinishZeroLength(pass);
    // With three loops of 2, full 1.5 and target 4.5, loops 0 and 1 end at 2 and 4, then loop 2
    // shows position 0.5. A target of exactly 4 also ends loop 1, then shows the start of loop 2.
    for (;;) {
        const int loop = completedLoops;
        const double loopEnd = (loop + 1) * d;
        if (target < loopEnd) {
            full = target;
            const double position = target - loop * d;
            ApplyAt(position, position / d, loop, pass);
            if (Alive(pass) && pass.callbacks) Invoke(onUpdate);
            return;
        }
        full = loopEnd;
        const bool last = !Endless() && loop + 1 >= loops;
        ApplyAt(d, 1.0, loop, pass);
        if (!Alive(pass)) return;
        completedLoops = loop + 1;
        if (pass.callbacks) {
            if (last) Invoke(onUpdate);
            if (Alive(pass)) Invoke(onStepComplete);
            if (!Alive(pass)) return;
        }
        if (last) return Finish(pass);
    }
}

void TweenNode::MoveBack(double target, const Pass& pass) {
    complete = false;
    const double d = LoopDuration();
    int loop = 0;
    if (d > 0) {
        // Straight to the loop, without callbacks for the ones crossed: with d 2, target 2.5 gives
        // loop 1, position 0.5.
        loop = static_cast<int>(std::floor(target / d));
        if (!Endless()) loop = std::min(loop, loops - 1);
        loop = std::max(loop, 0);
    }
    completedLoops = loop;
    full = target;
    const double position = target - loop * d;
    ApplyAt(position, d > 0 ? position / d : 0.0, loop, pass);
}

// Every loop of a zero-length tween ends the moment it begins; endless ones
// run one loop per move.
void TweenNode::FinishZeroLength(const Pass& pass) {
    const int total = Endless() ? completedLoops + 1 : loops;
    for (int loop = completedLoops; loop < total; ++loop) {
        ApplyAt(0, 1.0, loop, pass);
        if (!Alive(pass)) return;
        completedLoops = loop + 1;
        if (pass.callbacks) {
            if (loop + 1 == total) Invoke(onUpdate);
            if (Alive(pass)) Invoke(onStepComplete);
            if (!Alive(pass)) return;
        }
    }
    if (Endless()) {
        completedLoops = 0;
        return;
    }
    Finish(pass);
}

void TweenNode::Finish(const Pass& pass) {
    complete = true;
    if (pass.callbacks) {
        Invoke(onComplete);
        // A Restart() or Goto() inside onComplete has raised epoch_, so this older pass does not
        // kill the tween.
        if (!Alive(pass)) return;
    }
    // Nested tweens stay active, so their sequence can rewind them for another loop.
    if (!nested && autoKill) KillNow(pass.callbacks);
}

void TweenNode::KillNow(bool withCallback) {
    Stop();
    if (withCallback) Invoke(onKill);
}

void TweenNode::Stop() {
    if (!active) return;
    active = false;
    ++epoch_;
    StopChildren();
}

void TweenNode::Complete(bool withCallbacks) {
    if (!active || nested || Endless()) return;
    // Ends any pass under way, so it must come before the new Pass copies epoch_.
    ++epoch_;
    delayElapsed = delay;
    const Pass pass{this, epoch_, withCallbacks, false};
    if (!started && !StartNow(pass)) return;
    MoveTo(FullDuration(), pass);
}

void TweenNode::Kill(bool completeFirst) {
    if (!active || nested) return;
    if (completeFirst) Complete(true);
    // Complete may already have killed it through autoKill; onKill must not run a second time.
    if (active) KillNow(true);
}

void TweenNode::Restart() {
    if (!active || nested) return;
    ++epoch_;
    // Only a started tween has start values to show. started stays true, so these are kept and
    // onStart does not run again.
    if (started) Rewind(Pass{this, epoch_, false, false});
    delayElapsed = 0;
    playing = true;
    playPending_ = true;
}

void TweenNode::Rewind(const Pass& pass) { MoveBack(0, pass); }

void TweenNode::Goto(double position) {
    if (!active || nested) return;
    ++epoch_;
    delayElapsed = delay;
    const Pass pass{this, epoch_, false, false};
    if (!started && !StartNow(pass)) return;
    MoveTo(position, pass);
}

void TweenNode::Pause() {
    if (active && !nested) playing = false;
}

void TweenNode::Play() {
    if (!active || nested || playing) return;
    playing = true;
    playPending_ = true;
}

void TweenNode::Release() {
    onStart = onPlay = onUpdate = onStepComplete = onComplete = onKill = nullptr;
    targetLife.reset();
}

}  // namespace Platform::TweenInternal
