#pragma once

#include "engine/util/hide.h"

namespace RavvelFramework {

class Ravvel;

// Switches that shorten or simplify play, and the debug keys.
struct SlotDebug {
    RAVVEL_HIDE Ravvel* slot = nullptr;
    bool fastSpin = false;
    bool alwaysMaxLines = false;
    bool skipIntro = false;
    bool useDebugKeys = false;

    void OnUpdate();
    void DebugHitEffect(int chain);
};

}  // namespace RavvelFramework
