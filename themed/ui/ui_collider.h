#pragma once

#include "platform/ui/graphic.h"

namespace Corvala::Slot {

// An invisible graphic: it draws nothing, but its rect still takes pointer
// and touch input, e.g. a transparent button area.
class UICollider : public Platform::Graphic {
protected:
    void OnPopulateMesh(Platform::VertexHelper& vh) override;
};

}  // namespace Corvala::Slot
