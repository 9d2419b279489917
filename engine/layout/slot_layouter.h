#pragma once

#include "engine/core/slot_geometry.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class SlotContext;

// Sizes the machine's grids and window from the symbol size and rebuilds
// rows, reels and holders from the skin's templates, keeping the strips.
struct SlotLayouter : SlotGeometry {
    RAVVEL_HIDE SlotContext* slot = nullptr;
    bool linkLineManagerTransformToMainScreen = true;

    virtual ~SlotLayouter() = default;
    // Building a machine from its file is authoring: the grids and hidden
    // rows are switched only when the game is running.
    void Refresh(bool whileRunning = true);
    virtual void SetActiveLayout(bool enable);
};

}  // namespace RavvelFramework
