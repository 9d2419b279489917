#include "themed/bonus/tesk_bonus_game.h"

#include "engine/machine/slot_event.h"

namespace Corvala::Slot {

void TeskBonusGame::Activate(RavvelFramework::SlotEvent& handOver) {
    ++activations;
    handOver.Deactivate();
}

}  // namespace Corvala::Slot
