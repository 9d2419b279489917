/*
 * The visible rows form one block after the hidden top rows: with 2 hidden above and 3 visible,
 * indexes 2 to 4 show and the others are hidden.
 */
#include "engine/reels/row.h"

#include "engine/machine/ravvel.h"

namespace RavvelFramework {

bool Row::isHiddenRow() const {
    const SlotConfig& config = slot->config;
    return index < config.hiddenTopRows || index > config.hiddenTopRows + config.rows - 1;
}

void Row::OnRefreshLayout(Ravvel* machine, int rowIndex) {
    slot = machine;
    index = rowIndex;
    transform().SetParent(&slot->layoutRow->transform(), false);
    // One empty slot per reel; SymbolHolder::SnapToRow fills them as the holders come to rest.
    holders.assign(static_cast<std::size_t>(slot->config.reelLength), nullptr);
}

}  // namespace RavvelFramework
