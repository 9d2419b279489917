#pragma once

namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Corvala::Slot {

class TeskUI;

// The panel under the reels and the buttons beside it, wired into `view`:
// balance, bet and lines with their steppers, round cost and win; max bet,
// pay table and spin; the round, income, free-spin and bonus read-outs.
void BuildPanel(Platform::World& world, Platform::Transform& canvas, TeskUI& view);

}  // namespace Corvala::Slot
