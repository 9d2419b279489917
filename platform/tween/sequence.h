#pragma once

#include <functional>
#include <memory>

#include "platform/tween/tween.h"

namespace Platform {

namespace TweenInternal {
class SequenceNode;
}

// A timeline of tweens and callbacks, itself a tween (delay, loops, an ease
// on its timeline, Linear unless set; callbacks; nesting). A tween put in is
// run by the sequence alone: controlling it directly is ignored. A delay set
// on a tween before it goes in becomes its start offset.
//
// Steps are taken until the sequence starts playing or goes into another
// sequence. After that each step is ignored, and an offered tween goes on
// running on its own.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<TweenInternal::SequenceNode> node);

    operator Tween() const { return Tween(node_); }  // NOLINT: a sequence is a tween

    // After everything so far.
    Sequence& Append(const Tween& tween);
    // Together with the step appended, joined or inserted last.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything so far later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);
    Sequence& JoinCallback(std::function<void()> callback);

private:
    TweenInternal::SequenceNode* sequence() const;
};

extern template class TweenControls<Sequence>;

// A new, empty sequence on the current tween manager, playing from the next update.
Sequence MakeSequence();

}  // namespace Platform
