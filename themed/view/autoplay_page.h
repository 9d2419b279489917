#pragma once

namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Corvala::Slot {

class AutoplayPanel;
class Tesk;
class TeskUI;

// Autoplay in the machine scene: the controller on the machine of `game`,
// the "Button Auto" that opens its page beside the spin button, the page
// (closed at first), the count on the spin button, the stop line over the
// panel and "BET UP" by the bet read-out.
AutoplayPanel& BuildAutoplay(Platform::World& world, Platform::Transform& canvas, Tesk& game, TeskUI& view);

}  // namespace Corvala::Slot
