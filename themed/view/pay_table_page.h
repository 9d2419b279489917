#pragma once

namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace RavvelFramework {
class Ravvel;
}

namespace Corvala::Slot {

class TeskUI;

// The pay table as a page over the whole canvas, closed at first: the
// machine's symbols with their pays, generated from the skin's item template
// (one of the page's own when the skin has none), and a close button.
void BuildPayTablePage(Platform::World& world, Platform::Transform& canvas, RavvelFramework::Ravvel& machine,
                       TeskUI& view);

}  // namespace Corvala::Slot
