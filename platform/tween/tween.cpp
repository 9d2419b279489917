/*
 * Implements the handle controls shared by Tween and Sequence as thin access to the node behind
 * the handle. Setters write the node's fields, and some are ignored once the tween has started or
 * been nested; playback calls are forwarded to the node. An empty handle skips the work and still
 * returns itself for chaining, or answers false, 0 or an empty id.
 */
#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/tween/motion.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_node.h"

namespace Platform {

namespace {
// Id() returns a reference, so an empty handle needs a string that outlives the call.
const std::string kNoId;
}

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    return SetEase(Easing(ease, overshootOrAmplitude, period));
}

// The limit is worked out here from the length of one loop, not of all loops. While motion is
// reduced, a flash ease asking for 10 flashes over a 2 s loop is stored with 6.
template <class Self>
Self& TweenControls<Self>::SetEase(const Easing& easing) {
    // A flash ease's blinks play over one loop: kept within the limit there while motion is reduced.
    if (node_) node_->easing = Motion().Calm(easing, static_cast<float>(node_->LoopDuration()));
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetEase(const AnimationCurve& curve) {
    if (node_) node_->easing = Easing(curve);
    return self();
}

// An empty function selects the default ease. Calm() is not asked, as it alters named flash eases
// alone.
template <class Self>
Self& TweenControls<Self>::SetEase(std::function<float(float)> ease) {
    if (node_) node_->easing = ease ? Easing(std::move(ease)) : Easing();
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    // Adding a tween to a sequence turns its delay into a start offset and clears it, so a delay
    // set afterwards could not move it and is ignored. Negative delays count as 0.
    if (node_ && !node_->started && !node_->nested) node_->delay = std::max(seconds, 0.f);
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
    if (node_ && !node_->started && !node_->nested) {
        // Any negative count means endless and 0 means one loop: -5 becomes -1, 0 becomes 1, 3
        // stays 3. The guard above matters for nested tweens, whose end the sequence has already
        // worked out from their loops.
        node_->loops = loops < 0 ? -1 : std::max(loops, 1);
        node_->loopType = type;
    }
    return self();
}

// Key and life token are replaced together, so leaving out `life` also drops a token set earlier.
template <class Self>
Self& TweenControls<Self>::SetTarget(const void* key, std::shared_ptr<const bool> life) {
    if (node_) {
        node_->targetKey = key;
        node_->targetLife = std::move(life);
    }
    return self();
}

// The key is the address of the Lifetime object itself. For a target with several base classes
// this can differ from the address of the whole object, and queries must pass the same pointer.
template <class Self>
Self& TweenControls<Self>::SetTarget(const Lifetime& target) {
    return SetTarget(&target, target.LifeToken());
}

template <class Self>
Self& TweenControls<Self>::SetId(std::string id) {
    if (node_) node_->id = std::move(id);
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetAutoKill(bool autoKill) {
    if (node_) node_->autoKill = autoKill;
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetUnscaledTime(bool unscaled) {
    if (node_) node_->unscaledTime = unscaled;
    return self();
}

// Still allowed after nesting, unlike delay and loops, because it does not affect the sequence's
// layout.
template <class Self>
Self& TweenControls<Self>::SetRelative(bool relative) {
    if (node_ && !node_->started) node_->relative = relative;
    return self();
}

// Each event holds one callback: setting another replaces it, and an empty function removes it.
// The same goes for the setters below.
template <class Self>
Self& TweenControls<Self>::OnStart(std::function<void()> callback) {
    if (node_) node_->onStart = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnPlay(std::function<void()> callback) {
    if (node_) node_->onPlay = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> callback) {
    if (node_) node_->onUpdate = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnStepComplete(std::function<void()> callback) {
    if (node_) node_->onStepComplete = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> callback) {
    if (node_) node_->onComplete = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnKill(std::function<void()> callback) {
    if (node_) node_->onKill = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControls<Self>::Pause() {
    if (node_) node_->Pause();
    return self();
}

template <class Self>
Self& TweenControls<Self>::Play() {
    if (node_) node_->Play();
    return self();
}

template <class Self>
void TweenControls<Self>::Complete(bool withCallbacks) {
    if (node_) node_->Complete(withCallbacks);
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
    if (node_) node_->Kill(complete);
}

template <class Self>
Self& TweenControls<Self>::Restart() {
    if (node_) node_->Restart();
    return self();
}

template <class Self>
Self& TweenControls<Self>::Goto(float position) {
    if (node_) node_->Goto(position);
    return self();
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
    return node_ && node_->active;
}

template <class Self>
bool TweenControls<Self>::IsComplete() const {
    return node_ && node_->complete;
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    return node_ && node_->IsPlaying();
}

template <class Self>
float TweenControls<Self>::Duration(bool includeLoops) const {
    if (!node_) return 0.f;
    return static_cast<float>(includeLoops ? node_->FullDuration() : node_->LoopDuration());
}

// Within a loop, the finished loops are subtracted: at 5 s of three 2 s loops, 5 - 2 * 2 = 1. A
// completed tween reports the full loop length, because with all three loops counted the
// subtraction would give 6 - 3 * 2 = 0.
template <class Self>
float TweenControls<Self>::Elapsed(bool includeLoops) const {
    if (!node_) return 0.f;
    if (includeLoops) return static_cast<float>(node_->full);
    return static_cast<float>(node_->complete ? node_->LoopDuration()
                                              : node_->full - node_->completedLoops * node_->LoopDuration());
}

// Reads 0 for a tween inside a sequence, which took the delay over as the start offset.
template <class Self>
float TweenControls<Self>::Delay() const {
    return node_ ? static_cast<float>(node_->delay) : 0.f;
}

template <class Self>
int TweenControls<Self>::CompletedLoops() const {
    return node_ ? node_->completedLoops : 0;
}

template <class Self>
const std::string& TweenControls<Self>::Id() const {
    return node_ ? node_->id : kNoId;
}

// The member definitions live in this source file, so both handle types are instantiated here to
// match the extern declarations in the headers.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

}  // namespace Platform
