/*
 * Binds a row to its machine, with an empty holder slot for each reel, and tells whether its index
 * lies outside the visible band.
 */
#include "engine/reels/row.h"

#include "platform/scene/transform.h"
#include "engine/core/slot_context.h"

namespace RavvelFramework {

bool Row::isHiddenRow() const {
    const SlotConfig& config = slot->config;
    // With 2 hidden top rows and 3 visible ones, indices 2 to 4 are visible.
    return index < config.hiddenTopRows || index > config.hiddenTopRows + config.rows - 1;
}

void Row::OnRefreshLayout(SlotContext* machine, int rowIndex) {
    slot = machine;
    index = rowIndex;
    transform().SetParent(&slot->layoutRow->transform(), false);
    holders.assign(static_cast<std::size_t>(slot->config.reelLength), nullptr);
}

}  // namespace RavvelFramework
