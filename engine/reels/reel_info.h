#pragma once

namespace RavvelFramework {

class Reel;

// Payload of the reel start and stop channels.
struct ReelInfo {
    Reel* reel = nullptr;
    bool isFirstReel() const;
    bool isLastReel() const;
};

}  // namespace RavvelFramework
