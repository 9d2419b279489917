/*
 * Lays out tweens and callbacks on one timeline and plays them by moving a cursor, timeline_,
 * along it. Steps are added while the sequence is unlocked; Begin then collects the sorted item
 * edges. Apply turns a position in the current loop into a timeline position, and MoveTimeline
 * hands it to Forward or Backward. These walk from edge to edge, moving child tweens through Drive
 * and firing callbacks on the way. A callback may re-enter or kill the sequence, so the walks
 * store the cursor first and recheck their state after each item.
 */
#include "platform/tween/sequence_node.h"

#include <algorithm>

namespace Platform::TweenInternal {

// A handle can keep a child alive longer than the sequence, so its raw parent pointer must not be
// left behind.
SequenceNode::~SequenceNode() {
    for (Item& item : items_)
        if (item.node) item.node->parent = nullptr;
}

bool SequenceNode::Takes(const TweenNode& node) const {
    return !Locked() && &node != this && node.active && !node.nested && !node.started;
}

bool SequenceNode::Add(double at, const std::shared_ptr<TweenNode>& node) {
    if (!node || !Takes(*node)) return false;
    at = std::max(at, 0.0);
    // The child's delay becomes part of its start and is then cleared so that it is not waited for
    // twice. Inserted at 2 with a delay of 0.5, it starts at 2.5, but joinPoint_ stays 2, so a
    // tween joined next starts at 2.
    const double start = at + std::max(node->delay, 0.0);
    node->delay = 0;
    node->delayElapsed = 0;
    if (node->loops < 0) node->loops = 1;  // an endless loop would never let the sequence end
    node->nested = true;
    node->parent = this;
    items_.push_back({start, start + node->FullDuration(), node, {}});
    length_ = std::max(length_, items_.back().end);
    joinPoint_ = at;
    return true;
}

bool SequenceNode::Append(const std::shared_ptr<TweenNode>& node) { return Add(length_, node); }
bool SequenceNode::Join(const std::shared_ptr<TweenNode>& node) { return Add(joinPoint_, node); }
bool SequenceNode::Insert(double at, const std::shared_ptr<TweenNode>& node) { return Add(at, node); }

void SequenceNode::AddCallback(double at, std::function<void()> callback) {
    if (Locked()) return;
    at = std::max(at, 0.0);
    items_.push_back({at, at, nullptr, std::move(callback)});
    length_ = std::max(length_, at);
    joinPoint_ = at;
}

void SequenceNode::AppendCallback(std::function<void()> callback) { AddCallback(length_, std::move(callback)); }
void SequenceNode::InsertCallback(double at, std::function<void()> callback) { AddCallback(at, std::move(callback)); }
void SequenceNode::JoinCallback(std::function<void()> callback) { AddCallback(joinPoint_, std::move(callback)); }

void SequenceNode::AppendInterval(double seconds) {
    if (Locked()) return;
    // A join after an interval starts together with the gap: with length 2 and an interval of 1,
    // Join places at 2 and Append at 3.
    joinPoint_ = length_;
    length_ += std::max(seconds, 0.0);
}

void SequenceNode::PrependInterval(double seconds) {
    if (Locked()) return;
    seconds = std::max(seconds, 0.0);
    for (Item& item : items_) {
        item.at += seconds;
        item.end += seconds;
    }
    length_ += seconds;
    // Shifted with the items, so a later Join still lines up with the step added last.
    joinPoint_ += seconds;
}

void SequenceNode::Begin() {
    boundaries_.clear();
    for (const Item& item : items_) {
        // The edges are exact copies of the item times, which lets Forward and Backward compare a
        // stop with item.at by plain equality.
        boundaries_.push_back(item.at);
        boundaries_.push_back(item.end);
    }
    std::sort(boundaries_.begin(), boundaries_.end());
    boundaries_.erase(std::unique(boundaries_.begin(), boundaries_.end()), boundaries_.end());
}

bool SequenceNode::HasRunningTweenOn(const void* key) const {
    if (TweenNode::HasRunningTweenOn(key)) return true;
    if (!active || complete) return false;
    return std::any_of(items_.begin(), items_.end(),
                       [key](const Item& i) { return i.node && i.node->HasRunningTweenOn(key); });
}

// The end is exclusive: at item.end the child has no inner event left to stop for.
bool SequenceNode::Running(const Item& item, double time) const {
    return item.node && item.node->active && item.node->started && !item.node->complete && item.at <= time &&
           time < item.end;
}

// The answer is in the sequence's own time, completed loops included. With an ease other than
// Linear the edges do not map directly onto that time, so the base answer stands.
double SequenceNode::NextInnerEvent() const {
    double next = TweenNode::NextInnerEvent();
    if (!started || complete || !active || !easing.IsLinear()) return next;
    const double base = completedLoops * length_;
    if (Backwards(completedLoops)) {
        const auto below = std::lower_bound(boundaries_.begin(), boundaries_.end(), timeline_);
        // Playing backwards, an edge comes up at its distance from the timeline's end. With length
        // 3, one loop completed and the next edge down at 1, the event is at 3 + (3 - 1) = 5.
        if (below != boundaries_.begin()) next = std::min(next, base + (length_ - *(below - 1)));
        return next;
    }
    if (const auto above = std::upper_bound(boundaries_.begin(), boundaries_.end(), timeline_);
        above != boundaries_.end())
        next = std::min(next, base + *above);
    for (const Item& item : items_)
        if (Running(item, timeline_)) next = std::min(next, base + item.at + item.node->NextInnerEvent());
    return next;
}

void SequenceNode::Apply(double position, double fraction, int loop, const Pass& pass) {
    const bool backwards = Backwards(loop);
    if (loop != lastLoop_) {
        // A yoyo turns round where it is; other loops start the timeline over.
        if (loopType != LoopType::Yoyo) RewindChildren(pass.Silent());
        lastLoop_ = loop;
    }
    double to = backwards ? length_ - position : position;
    // An overshooting ease may leave 0..1; the clamp keeps the cursor on the timeline, so 1.1 on a
    // 4 s sequence still means 4.
    if (!easing.IsLinear()) to = length_ * std::clamp(static_cast<double>(Eased(fraction, loop)), 0.0, 1.0);
    MoveTimeline(std::clamp(to, 0.0, length_), !backwards, pass);
}

void SequenceNode::MoveTimeline(double to, bool playingForward, const Pass& pass) {
    // Callbacks fire only when the timeline moves the way its loop plays.
    if (to >= timeline_)
        Forward(to, playingForward ? pass : pass.Silent());
    else
        Backward(to, playingForward ? pass.Silent() : pass);
}

// The first edge after `from`, or at it when inclusive, capped at `to`. Loop ends inside running
// children are added as stops when withInner is set; Forward asks for that when callbacks run,
// since their order depends on it.
double SequenceNode::NextStop(double from, bool inclusive, double to, bool withInner) const {
    const auto next = inclusive ? std::lower_bound(boundaries_.begin(), boundaries_.end(), from)
                                : std::upper_bound(boundaries_.begin(), boundaries_.end(), from);
    double stop = next != boundaries_.end() ? std::min(*next, to) : to;
    if (withInner)
        for (const Item& item : items_)
            if (Running(item, from)) {
                const double inner = item.at + item.node->NextInnerEvent();
                // Requiring inner > from makes the walk advance; an event at the cursor itself
                // would be returned again and again.
                if (inner > from && inner < stop) stop = inner;
            }
    return stop;
}

void SequenceNode::Drive(const Item& item, double time, const Pass& pass) const {
    TweenNode& node = *item.node;
    // At or past the end the exact full duration is used, because time - item.at could fall just
    // short through rounding and leave the child unfinished.
    node.MoveTo(time >= item.end ? node.FullDuration() : std::max(0.0, time - item.at), pass);
}

void SequenceNode::Forward(double to, const Pass& pass) {
    double from = timeline_;
    // On a fresh timeline the first stop may be its very start, so items placed at 0 run too.
    bool inclusive = fresh_;
    fresh_ = false;
    for (;;) {
        const double stop = NextStop(from, inclusive, to, pass.callbacks);
        timeline_ = stop;
        // Set first, so that a callback that re-enters resumes after this stop.
        for (const Item& item : items_) {
            // Items that began earlier move first and those starting at this stop follow in the
            // second loop. A tween over 0..1 therefore completes before a callback at 1 fires.
            if (!item.node || item.at >= stop) continue;
            Drive(item, stop, pass);
            if (!pass.Alive() || !active) return;
        }
        // A move of no distance must not fire the callbacks at the cursor a second time.
        const bool reached = stop > from || inclusive;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const Item& item = items_[i];
            if (item.at != stop) continue;
            if (item.node)
                Drive(item, stop, pass);
            else if (reached && pass.callbacks)
                Invoke(item.callback);
            if (!pass.Alive() || !active) return;
        }
        if (stop >= to) return;
        from = stop;
        inclusive = false;
    }
}

// Mirrors Forward with the items in reverse order. From 3 down to 0.5 with edges 0, 1 and 3, it
// stops at 1 and then at 0.5. Callbacks at the starting point are left out, as the cursor is
// already there.
void SequenceNode::Backward(double to, const Pass& pass) {
    double from = timeline_;
    for (;;) {
        const auto below = std::lower_bound(boundaries_.begin(), boundaries_.end(), from);
        const double stop = below != boundaries_.begin() ? std::max(*(below - 1), to) : to;
        timeline_ = stop;
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (it->node) {
                // Children not yet started have nothing to undo. One whose start lies above the
                // stop is driven to time 0, back to its beginning.
                if (it->node->started && it->at < from) Drive(*it, stop, pass);
            } else if (it->at == stop && pass.callbacks) {
                Invoke(it->callback);
            }
            if (!pass.Alive() || !active) return;
        }
        if (stop <= to) return;
        from = stop;
    }
}

void SequenceNode::RewindChildren(const Pass& pass) {
    // Last first, so that the earliest item's start values are what shows.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->node) it->node->RewindNested(pass);
    timeline_ = 0;
    // Lets the next Forward run the items at 0 again.
    fresh_ = true;
}

void SequenceNode::Rewind(const Pass& pass) {
    complete = false;
    completedLoops = 0;
    full = 0;
    // Matches the zeroed loop count, so the next Apply for loop 0 does not rewind the children
    // again.
    lastLoop_ = 0;
    RewindChildren(pass);
}

void SequenceNode::StopChildren() {
    for (Item& item : items_)
        if (item.node) item.node->Stop();
}

void SequenceNode::Release() {
    TweenNode::Release();
    for (Item& item : items_) {
        if (item.node) {
            // Cleared before the items go, since a child still held by a handle would otherwise
            // point at a sequence that no longer owns it.
            item.node->parent = nullptr;
            item.node->Release();
        }
    }
    items_.clear();
}

}  // namespace Platform::TweenInternal
