/*
 * Checks how a machine works through its queue of events, tick by tick. Queue loads a test machine
 * and logs callbacks with the frame they ran in, so the tests can compare exact ticks. They add
 * events with AddEvent, step the harness and watch which event is current and whether the machine
 * is free. The rule behind them is that an ended event stays current until the next tick, which
 * drops it and starts the one behind it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/machine/slot_event.h"
#include "engine/util/util.h"
#include "harness/machine_harness.h"
#include "fixtures/machines.h"

namespace {

using RavvelFramework::SlotEvent;
using RavvelFramework::Util;
using TeskTest::MachineHarness;
using State = RavvelFramework::Ravvel::State;

// An idle test machine and a log of "<what>@<frame>".
struct Queue {
    MachineHarness h;
    std::vector<std::string> log;

    // Without autoStartRound the machine stays in NotStarted until StartRound is called, so a wait
    // for idle would be for a state that does not come by itself.
    explicit Queue(const std::function<void(nlohmann::json&)>& change = {}) {
        // A machine that starts its own rounds is waited for until it is idle.
        if (h.LoadText(TestSupport::TestMachineJson(change)) && h.machine().config.autoStartRound) h.RunUntilIdle();
    }
    std::string At(const std::string& what, std::int64_t frame) const { return what + "@" + std::to_string(frame); }
    // The frame is read when the callback runs, not when it is made. The callback holds this, so
    // the Queue must stay in place as long as the machine may call it.
    std::function<void()> Mark(std::string what) {
        return [this, what] { log.push_back(At(what, h.frame())); };
    }
    // With retireAtOnce the event ends inside its own activation; otherwise it holds the queue
    // until the test calls Deactivate on it.
    std::shared_ptr<SlotEvent> Event(std::string what, bool retireAtOnce) {
        return std::make_shared<SlotEvent>([this, what, retireAtOnce](SlotEvent& e) {
            log.push_back(At(what, h.frame()));
            if (retireAtOnce) e.Deactivate();
        });
    }
};

TEST(EventQueue, EventRetiringOnActivateLeavesInTheNextTickAndTheNextStartsThere) {
    Queue q;
    auto& m = q.h.machine();
    auto first = m.AddEvent(q.Event("first", true));
    auto second = m.AddEvent(q.Event("second", false));
    // Taken before any tick: first runs at start + 1 and is still current afterwards, and tick
    // start + 2 both drops it and activates second.
    const std::int64_t start = q.h.frame();
    q.h.RunFrames(1);
    EXPECT_EQ(m.currentEvent(), first.get()) << "activated and retired never in the same tick";
    q.h.RunFrames(1);
    EXPECT_EQ(m.currentEvent(), second.get());
    EXPECT_EQ(q.log, (std::vector<std::string>{q.At("first", start + 1), q.At("second", start + 2)}));

    // A plain event holds the machine until somebody ends it.
    q.h.RunFrames(120);
    EXPECT_EQ(m.currentEvent(), second.get());
    EXPECT_FALSE(m.isIdle());
    second->Deactivate();
    q.h.RunFrames(1);
    EXPECT_EQ(m.currentEvent(), nullptr);
    EXPECT_TRUE(m.isIdle());
}

// Whatever form it is queued in, the work waits for every event before it.
TEST(EventQueue, QueuedWorkWaitsForItsTurn) {
    struct Case {
        const char* form;
        std::function<void(RavvelFramework::Ravvel&, Queue&)> add;
    };
    // Three forms carry a length of 0.05 seconds and the action has none, yet each must leave its
    // mark in the first frame of its turn.
    const Case cases[] = {
        {"sequence", [](auto& m, Queue& q) { m.AddEvent(Util::Sequence(0.05f, q.Mark("ran"))); }},
        {"duration", [](auto& m, Queue& q) { m.AddEvent(0.05f, q.Mark("ran"), std::function<void()>{}); }},
        {"action", [](auto& m, Queue& q) { m.AddEvent(std::function<void()>(q.Mark("ran"))); }},
        {"tween", [](auto& m, Queue& q) { m.AddEvent(Util::Tween(0.05f, q.Mark("ran"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Queue q;
        auto& m = q.h.machine();
        auto blocker = m.AddEvent(q.Event("blocker", false));
        c.add(m, q);
        // Ample time for 0.05 seconds to pass, so work whose clock started on queueing would show
        // up as a second log entry.
        q.h.RunFrames(300);
        ASSERT_EQ(q.log.size(), 1u) << "ran before its turn: " << q.log.back();
        const std::int64_t released = q.h.frame();
        blocker->Deactivate();
        q.h.RunFrames(1);
        EXPECT_EQ(q.log, (std::vector<std::string>{q.log[0], q.At("ran", released + 1)}));
        ASSERT_TRUE(q.h.RunUntil([&] { return !m.isLocked(); }, 60, "the queued work to retire"));
    }
}

TEST(EventQueue, KilledCurrentSequenceRetiresInTheNextTick) {
    Queue q;
    auto& m = q.h.machine();
    // Ten seconds keep the sequence from ending by itself within these few frames, so it is Kill
    // that frees the queue.
    Platform::Sequence longOne = Util::Sequence(10.f);
    auto running = m.AddEvent(longOne);
    auto next = m.AddEvent(q.Event("next", false));
    q.h.RunFrames(2);
    ASSERT_EQ(m.currentEvent(), running.get());
    longOne.Kill();
    const std::int64_t killed = q.h.frame();
    q.h.RunFrames(1);
    EXPECT_EQ(m.currentEvent(), next.get());
    EXPECT_EQ(q.log, std::vector<std::string>{q.At("next", killed + 1)});
}

TEST(EventQueue, ForcedPlayWaitsForAnEmptyQueue) {
    Queue q([](nlohmann::json& m) {
        m["config"]["autoStartRound"] = false;
        m["modes"]["default"]["forcePlay"] = true;
    });
    auto& m = q.h.machine();
    q.h.RunFrames(5);
    ASSERT_EQ(m.state(), State::NotStarted);
    auto blocker = m.AddEvent(q.Event("blocker", false));
    q.h.RunFrames(1);
    m.StartRound();  // its own forced Play is refused: the machine is locked
    EXPECT_EQ(m.state(), State::Idle);
    q.h.RunFrames(60);
    EXPECT_EQ(m.state(), State::Idle);
    // The Idle state describes the round alone; isIdle() also needs the queue to be empty.
    EXPECT_FALSE(m.isIdle());
    blocker->Deactivate();
    q.h.RunFrames(1);  // retires the blocker, finds the queue empty, plays
    EXPECT_EQ(m.state(), State::SpinStarting);
    ASSERT_TRUE(q.h.RunUntilRoundComplete());
    EXPECT_EQ(m.state(), State::NotStarted) << "without autoStartRound the machine waits";
}

}  // namespace

// A press of play while events hold the machine goes to the current one only
// (a show of its own may take it), and spins nothing.
TEST(EventQueue, APressWhileLockedGoesToTheCurrentEventOnly) {
    // Press only counts here, so the event stays current until the test deactivates it.
    struct Pressed : SlotEvent {
        int presses = 0;
        void Press() override { ++presses; }
    };
    Queue q;
    auto& m = q.h.machine();
    auto current = std::make_shared<Pressed>();
    auto waiting = std::make_shared<Pressed>();
    m.AddEvent(current);
    m.AddEvent(waiting);
    q.h.RunFrames(2);
    ASSERT_EQ(m.currentEvent(), current.get());
    // No frame runs between these calls and the checks, so each press must reach the event at
    // once, not in the next tick.
    m.Play();
    m.Play();
    EXPECT_EQ(current->presses, 2);
    EXPECT_EQ(waiting->presses, 0);
    current->Deactivate();
    q.h.RunFrames(2);
    ASSERT_EQ(m.currentEvent(), waiting.get());
    m.Play();
    EXPECT_EQ(waiting->presses, 1);
    EXPECT_EQ(m.state(), State::Idle) << "a press that an event hears starts no spin";
}
