#pragma once

#include "engine/util/util.h"

namespace RavvelFramework {

// Timed empty steps added to a sequence, for chains of waits and callbacks.
class Extension {
public:
    static Platform::Sequence& Append(Platform::Sequence& sequence, float duration, Callback onStart = {},
                                      Callback onComplete = {});
    static Platform::Sequence& Join(Platform::Sequence& sequence, float duration, Callback onStart = {},
                                    Callback onComplete = {});
};

}  // namespace RavvelFramework
