#pragma once

#include "platform/scene/component.h"

namespace RavvelFramework {
class SlotEvent;
}

namespace Corvala::Slot {

// The bonus round, played on a second, smaller machine while the main
// machine waits in the event that handed over. Until that round is built the
// hand-over is counted and ends at once, so the main machine plays on.
class TeskBonusGame : public Platform::Component {
public:
    int activations = 0;

    void Activate(RavvelFramework::SlotEvent& handOver);
};

}  // namespace Corvala::Slot
