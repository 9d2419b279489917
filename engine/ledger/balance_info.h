#pragma once

namespace RavvelFramework {

class HitInfo;
class SlotMode;

// Payload of the balance channel: the change (negative for a charge) and
// the hit that paid it, none for charges and outside credits.
struct BalanceInfo {
    int amount = 0;
    HitInfo* hitInfo = nullptr;
};

// Payload of the mode channel: the mode in force before the switch.
struct SlotModeInfo {
    SlotMode* lastMode = nullptr;
};

}  // namespace RavvelFramework
