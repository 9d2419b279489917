#pragma once

#include <glm/vec3.hpp>

#include "engine/symbols/symbol.h"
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

    // The cells' punch when the machine has no symbol hit effect for the chain.
    static constexpr glm::vec3 kPlainPunch{0.25f, 0.25f, 0.f};
    static constexpr float kPlainPunchDuration = 0.5f;
    static constexpr float kPlainPunchStagger = 0.1f;

    void OnUpdate();
    // Animates the first `chain` cells of the top visible row (at least one,
    // at most one a reel) with the machine's symbol hit effect, as a machine
    // event; nothing is paid.
    void DebugHitEffect(int chain);
    // The next stop shows, on the middle visible row of every reel, the
    // paying symbol of this rank (0 the best) by its pay for a full line;
    // nothing when the machine has no such symbol.
    void ForceFullLine(int rank);
    // The next stop shows the machine's first symbol of this pay type on the
    // middle visible row of every reel (the bonus round's, the free spins').
    void ForceRowOf(PayType type);
};

}  // namespace RavvelFramework
