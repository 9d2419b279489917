/*
 * Passes one line of text from the code that opens the shop to the page that shows it, through a
 * single shared slot stamped with the frame; a newer line replaces the older.
 */
#include "themed/game/shop_reason.h"

#include <cstdint>
#include <utility>

#include "platform/core/number_text.h"
#include "platform/runtime/runtime.h"

namespace Corvala::Slot {

namespace {

struct Reason {
    std::string line;
    std::int64_t frame = 0;
};

Reason& Left() {
    static Reason reason;
    return reason;
}

// The shop scene asked for on one frame is built on the next.
constexpr std::int64_t kFramesToOpen = 2;

}  // namespace

void LeaveShopReason(std::string line) { Left() = {std::move(line), Platform::Time().frameCount()}; }

std::string TakeShopReason() {
    // Emptied even when the line turns out too old, so it cannot show up later.
    Reason taken = std::exchange(Left(), {});
    const std::int64_t since = Platform::Time().frameCount() - taken.frame;
    // Left on frame 100, the line is given up to frame 102 and dropped from 103.
    return since >= 0 && since <= kFramesToOpen ? taken.line : std::string();
}

std::string NotEnoughForSpin(int cost) { return "Not enough coins for a " + Platform::GroupedNumber(cost) + " spin"; }

std::string NotEnoughToUnlock(const std::string& machine, int cost) {
    return "Not enough coins to unlock " + machine + ": it costs " + Platform::GroupedNumber(cost);
}

}  // namespace Corvala::Slot
