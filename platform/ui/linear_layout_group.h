#pragma once

#include "platform/scene/component.h"
#include "platform/ui/alignment.h"
#include "platform/ui/grid_layout_group.h"

namespace Platform {

// Arranges the active children of its rect in one line, across
// (HorizontalLayoutGroup, left to right) or down (VerticalLayoutGroup, top to
// bottom), inside the padding and with `spacing` between them. On an axis
// where it controls the size, a child gets its preferred size (its
// LayoutElement's, else 0), shrunk towards its min size when room is short,
// plus its share of the space left by flexible sizes; elsewhere it keeps its
// own size. Force expand makes every child at least 1 flexible, so spare
// room is spread (a child whose size is not controlled keeps its size and
// is aligned within its wider slot). What is not spread is placed by
// childAlignment. Children whose LayoutElement says ignoreLayout are left alone.
class LinearLayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.f;
    Alignment childAlignment = Alignment::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // Last child first along the line.
    bool reverseArrangement = false;

    // Places every child now: anchored to the top-left corner, sized, and
    // moved to its place. Nothing calls it by itself; call it after changing
    // the children or the group.
    void SetLayout();

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace Platform
