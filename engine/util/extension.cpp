/*
 * Both methods wrap the duration and callbacks in a Util::Tween, hand it to the sequence's method
 * of the same name and return its result, so calls can be chained.
 */
#include "engine/util/extension.h"

namespace RavvelFramework {

Platform::Sequence& Extension::Append(Platform::Sequence& sequence, float duration, Callback onStart,
                                      Callback onComplete) {
    return sequence.Append(Util::Tween(duration, std::move(onStart), std::move(onComplete)));
}

Platform::Sequence& Extension::Join(Platform::Sequence& sequence, float duration, Callback onStart,
                                    Callback onComplete) {
    return sequence.Join(Util::Tween(duration, std::move(onStart), std::move(onComplete)));
}

}  // namespace RavvelFramework
