/*
 * Forwards the building steps of a Sequence handle to the node it shares, and returns the handle
 * so that calls can be chained. On a handle without a node each step does nothing. The node
 * decides whether a step is still accepted.
 */
#include "platform/tween/sequence.h"

#include "platform/tween/sequence_node.h"
#include "platform/tween/tween_manager.h"

namespace Platform {

Sequence::Sequence(std::shared_ptr<TweenInternal::SequenceNode> node) : TweenControls(std::move(node)) {}

TweenInternal::SequenceNode* Sequence::sequence() const {
    // The unchecked cast holds because the constructor accepts nothing but a SequenceNode. The
    // steps test node_ before using the result.
    return static_cast<TweenInternal::SequenceNode*>(node_.get());
}

Sequence& Sequence::Append(const Tween& tween) {
    // A refused tween makes the node return false; the result is dropped here, so the chain simply
    // continues.
    if (node_) sequence()->Append(tween.node());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (node_) sequence()->Join(tween.node());
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (node_) sequence()->Insert(at, tween.node());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (node_) sequence()->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (node_) sequence()->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (node_) sequence()->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (node_) sequence()->InsertCallback(at, std::move(callback));
    return *this;
}

Sequence& Sequence::JoinCallback(std::function<void()> callback) {
    if (node_) sequence()->JoinCallback(std::move(callback));
    return *this;
}

Sequence MakeSequence() {
    auto node = std::make_shared<TweenInternal::SequenceNode>();
    // Must come before the return, which moves the pointer out and leaves the local one empty.
    Tweens().Adopt(node);
    return Sequence(std::move(node));
}

}  // namespace Platform
