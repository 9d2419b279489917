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

// The pay table as a page over the whole canvas, closed at first: a page a
// topic, made from the machine's data (PayTablePages), paged with arrows and
// keys, and a close button. The pays page is generated from the skin's item
// template (one of the page's own when the skin has none); the bonus round's
// page shows `bonusRound`'s prizes when there is one.
void BuildPayTablePage(Platform::World& world, Platform::Transform& canvas, RavvelFramework::Ravvel& machine,
                       TeskUI& view, RavvelFramework::Ravvel* bonusRound = nullptr);

}  // namespace Corvala::Slot
