#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class Ravvel;
class SymbolHolder;

// One row of the machine, hidden rows included; knows which holder of each
// reel rests on it.
class Row : public Platform::Component {
public:
    RAVVEL_HIDE Ravvel* slot = nullptr;
    RAVVEL_HIDE std::vector<SymbolHolder*> holders;
    RAVVEL_HIDE int index = 0;

    bool isHiddenRow() const;
    void OnRefreshLayout(Ravvel* machine, int rowIndex);
};

}  // namespace RavvelFramework
