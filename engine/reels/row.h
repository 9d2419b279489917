#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class SlotContext;
class SymbolHolder;

// One row of the machine, hidden rows included; knows which holder of each
// reel rests on it.
class Row : public Platform::Component {
public:
    RAVVEL_HIDE SlotContext* slot = nullptr;
    RAVVEL_HIDE std::vector<SymbolHolder*> holders;
    RAVVEL_HIDE int index = 0;

    bool isHiddenRow() const;
    void OnRefreshLayout(SlotContext* machine, int rowIndex);
};

}  // namespace RavvelFramework
