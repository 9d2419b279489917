#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "engine/machine/ravvel.h"

namespace RavvelFramework::Tools {

// Listens to all thirteen channels of a machine and turns every raise into
// one line of text, such as "onSlotStateChange Idle", "onReelStart 0",
// "onAddBalance -20", "onAddBalance 30 for line 3 Cherry x3",
// "onProcessHit line 3 Cherry x3 pays 10 Normal", "onLineSwitch 4 on" or
// "onSlotModeChange default -> freeSpin". Reels and lines are named by their
// index and order. Its listeners are added last, so each line is written
// after the listeners that were there before it.
class ChannelTrace {
public:
    using Sink = std::function<void(const std::string&)>;

    ChannelTrace(Ravvel& machine, Sink sink);
    ~ChannelTrace();
    ChannelTrace(const ChannelTrace&) = delete;
    ChannelTrace& operator=(const ChannelTrace&) = delete;

private:
    void Write(const std::string& line) const { sink_(line); }

    Platform::Weak<Ravvel> machine_;
    Sink sink_;
    Platform::Connections connections_;
};

}  // namespace RavvelFramework::Tools
