#include <gtest/gtest.h>

#include <string>

#include "platform/core/channel.h"

using namespace Platform;

TEST(Channel, CallsListenersInTheOrderAdded) {
    Channel<int> channel;
    std::string log;
    channel.AddListener([&](int v) { log += "a" + std::to_string(v); });
    channel.AddListener([&](int v) { log += "b" + std::to_string(v); });
    channel.Raise(1);
    channel.Raise(2);
    EXPECT_EQ(log, "a1b1a2b2");
}

TEST(Channel, ChangesDuringARaiseAreSafe) {
    Channel<> channel;
    std::string log;
    ListenerId second = 0;
    channel.AddListener([&] {
        log += "a";
        channel.RemoveListener(second);              // not yet reached: skipped now
        channel.AddListener([&] { log += "new"; });  // waits for the next raise
    });
    second = channel.AddListener([&] { log += "b"; });
    channel.AddListener([&] { log += "c"; });
    channel.Raise();
    EXPECT_EQ(log, "ac");
    log.clear();
    channel.Raise();
    EXPECT_EQ(log, "acnew");  // the listener added by this raise waits again
}

TEST(Channel, ListenerMayRemoveItselfAndAll) {
    Channel<> channel;
    int calls = 0;
    ListenerId self = 0;
    self = channel.AddListener([&] {
        ++calls;
        channel.RemoveListener(self);
    });
    channel.AddListener([&] { channel.RemoveAllListeners(); });
    channel.AddListener([&] { ++calls; });
    channel.Raise();
    channel.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(channel.ListenerCount(), 0u);
}
