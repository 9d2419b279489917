#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/grid_layout_group.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class Ravvel;

// Sizes the machine's grids and window from the symbol size and rebuilds
// rows, reels and holders from the skin's templates, keeping the strips.
struct SlotLayouter {
    RAVVEL_HIDE Ravvel* slot = nullptr;
    glm::vec2 sizeSymbol{150.f, 150.f};
    glm::vec2 spacingSymbol{0.f, 0.f};
    Platform::RectOffset paddingMainScreen;
    bool linkLineManagerTransformToMainScreen = true;

    virtual ~SlotLayouter() = default;
    // Building a machine from its file is authoring: the grids and hidden
    // rows are switched only when the game is running.
    void Refresh(bool whileRunning = true);
    virtual void SetActiveLayout(bool enable);
};

}  // namespace RavvelFramework
