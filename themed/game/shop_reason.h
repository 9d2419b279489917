#pragma once

#include <string>

namespace Corvala::Slot {

// Why the game opened the coin shop by itself (a spin or an unlock the coins
// cannot pay), said in one line on the shop's page so that the player knows.
// The opener leaves it just before loading the shop; the page takes it as it
// opens. A line not taken within a frame or two (the shop never opened) is
// dropped, so a shop the player opens later says nothing.
void LeaveShopReason(std::string line);
// The line left for this opening, or ""; taking it clears it.
std::string TakeShopReason();

// "Not enough coins for a 2000 spin".
std::string NotEnoughForSpin(int cost);
// "Not enough coins to unlock Candy Land: it costs 15,000".
std::string NotEnoughToUnlock(const std::string& machine, int cost);

}  // namespace Corvala::Slot
