#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
    Connection second;
    channel.AddListener([&] {
        log += "a";
        second.Disconnect();                         // not yet reached: skipped now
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
    Connection self;
    self = channel.AddListener([&] {
        ++calls;
        self.Disconnect();
    });
    channel.AddListener([&] { channel.RemoveAllListeners(); });
    channel.AddListener([&] { ++calls; });
    channel.Raise();
    channel.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(channel.ListenerCount(), 0u);
}

TEST(Channel, APlainConnectionLeavesTheListenerOnWhenDropped) {
    Channel<> channel;
    int calls = 0;
    {
        Connection dropped = channel.AddListener([&] { ++calls; });
    }
    channel.Raise();
    EXPECT_EQ(calls, 1);
}

// A listener whose owner goes first: its scoped connection takes it off, so
// the channel never calls into the freed owner (ASan would catch it).
TEST(ScopedConnection, ListenerDestroyedBeforeTheChannelIsTakenOff) {
    struct Counter {
        int calls = 0;
        ScopedConnection connection;
    };
    Channel<int> channel;
    auto counter = std::make_unique<Counter>();
    counter->connection = channel.AddListener([c = counter.get()](int v) { c->calls += v; });
    channel.Raise(2);
    EXPECT_EQ(counter->calls, 2);
    counter.reset();
    EXPECT_EQ(channel.ListenerCount(), 0u);
    channel.Raise(5);
}

TEST(ScopedConnection, ChannelDestroyedBeforeTheConnectionIsHarmless) {
    auto channel = std::make_unique<Channel<>>();
    ScopedConnection scoped = channel->AddListener([] {});
    Connection plain = channel->AddListener([] {});
    EXPECT_TRUE(scoped.Connected());
    channel.reset();
    EXPECT_FALSE(scoped.Connected());
    EXPECT_FALSE(plain.Connected());
    plain.Disconnect();
    scoped.Disconnect();
}  // and the scoped one's destructor finds nothing to take off

TEST(ScopedConnection, DisconnectDuringARaise) {
    Channel<> channel;
    std::string log;
    std::optional<ScopedConnection> later;
    ScopedConnection self;
    ScopedConnection first = channel.AddListener([&] {
        log += "a";
        later.reset();  // goes before its turn: skipped in this very raise
        self.Disconnect();
    });
    self = channel.AddListener([&] { log += "b"; });
    later.emplace(channel.AddListener([&] { log += "c"; }));
    channel.Raise();
    channel.Raise();
    EXPECT_EQ(log, "aa");
    EXPECT_EQ(channel.ListenerCount(), 1u);
}

TEST(ScopedConnection, AListenerMayDestroyItsOwnConnectionAndChannel) {
    auto channel = std::make_unique<Channel<>>();
    std::string log;
    auto own = std::make_unique<ScopedConnection>();
    *own = channel->AddListener([&] {
        own.reset();      // frees the connection that runs this listener
        channel.reset();  // and the channel being raised
        log += "a";
    });
    ScopedConnection after = channel->AddListener([&] { log += "b"; });
    Channel<>* raised = channel.get();
    raised->Raise();
    EXPECT_EQ(log, "a");  // the channel is gone: later listeners are skipped
    EXPECT_FALSE(after.Connected());
}

TEST(ScopedConnection, MovesKeepOneListenerAndAssignmentDropsTheOld) {
    Channel<> channel;
    std::string log;
    ScopedConnection a = channel.AddListener([&] { log += "a"; });
    ScopedConnection moved = std::move(a);
    EXPECT_FALSE(a.Connected());  // NOLINT: a moved-from connection is empty
    a.Disconnect();               // and disconnecting it touches nothing
    channel.Raise();
    EXPECT_EQ(log, "a");

    moved = channel.AddListener([&] { log += "b"; });  // takes "a" off
    channel.Raise();
    EXPECT_EQ(log, "ab");
    EXPECT_EQ(channel.ListenerCount(), 1u);

    { ScopedConnection inner = std::move(moved); }
    EXPECT_EQ(channel.ListenerCount(), 0u);
}

TEST(ScopedConnection, ReleaseLeavesTheListenerOn) {
    Channel<> channel;
    int calls = 0;
    Connection kept;
    {
        ScopedConnection scoped = channel.AddListener([&] { ++calls; });
        kept = scoped.Release();
    }
    channel.Raise();
    EXPECT_EQ(calls, 1);
    kept.Disconnect();
    channel.Raise();
    EXPECT_EQ(calls, 1);
}

// Components are copied when cloned: the copy's channel is its own, and the
// original's connections neither reach it nor call into it.
TEST(Channel, ACopyStartsWithNoListeners) {
    Channel<> original;
    int calls = 0;
    ScopedConnection connection = original.AddListener([&] { ++calls; });
    Channel<> copy = original;
    EXPECT_EQ(copy.ListenerCount(), 0u);
    copy.Raise();
    EXPECT_EQ(calls, 0);
    ScopedConnection onCopy = copy.AddListener([&] { calls += 10; });
    connection.Disconnect();
    copy.Raise();
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(original.ListenerCount(), 0u);
}
