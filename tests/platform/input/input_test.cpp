/*
 * Plays input events frame by frame, both directly and from text scripts. Events are queued on the
 * input state first, and BeginFrame then turns them into what the queries report for that frame. A
 * script's Feed therefore has to run before BeginFrame for its events to show on their own frame.
 * Feed can also move a clock or look up a named click target, and it returns its faults as text.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "platform/input/input_script.h"
#include "platform/input/input_state.h"
#include "platform/time/local_clock.h"

using namespace Platform;

TEST(InputState, PressAndReleaseInOneFrameStillCountAsAPress) {
    InputState input;
    input.Press(Key::Space);
    // Both events arrive before the frame begins. The release is held over to the next frame, so
    // code that polls once a frame still sees the press.
    input.Release(Key::Space);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    // Nothing new was queued; this frame delivers the held-over release, and the up state lasts
    // for this frame alone.
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
}

TEST(InputState, HeldKeyIsDownOnlyOnItsFirstFrame) {
    InputState input;
    input.Press(PadButton::A);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown(PadButton::A));
    input.Press(PadButton::A);  // key repeat while held
    input.BeginFrame();
    EXPECT_FALSE(input.GetButtonDown(PadButton::A));
    EXPECT_TRUE(input.GetButton(PadButton::A));
}

TEST(InputState, ClickIsDownThenUpAtItsPosition) {
    InputState input;
    input.PointerDown({10, 20});
    input.PointerUp({10, 20});
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 20));
    // The pointer's release is held over in the same way as a key's.
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerUp());
}

TEST(InputScript, FeedsEventsOnTheirFrames) {
    std::string error;
    auto script =
        InputScript::Parse("# demo\n3 key Space\n5 pad A\n5 click 960 540.5\n7 key Back\n", "demo.txt", error);
    ASSERT_TRUE(script) << error;
    InputState input;
    std::string seen;
    for (std::int64_t frame = 1; frame <= 8; ++frame) {
        script->Feed(frame, input);
        input.BeginFrame();
        if (input.GetKeyDown(Key::Space)) seen += "space@" + std::to_string(frame) + " ";
        if (input.GetButtonDown(PadButton::A)) seen += "A@" + std::to_string(frame) + " ";
        if (input.GetPointerDown()) seen += "click@" + std::to_string(frame) + " ";
        // The script's key name Back arrives as Key::Escape.
        if (input.GetKeyDown(Key::Escape)) seen += "back@" + std::to_string(frame) + " ";
    }
    // Within frame 5 the order comes from the order of the checks above, so this does not prove
    // the order in which events were fed.
    EXPECT_EQ(seen, "space@3 A@5 click@5 back@7 ");
    EXPECT_EQ(input.pointerPosition(), glm::vec2(960, 540.5f));
}

TEST(InputScript, FaultsNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"x key Space", "demo.txt:1: expected a frame number"},
        {"-1 key Space", "expected a frame number"},
        {"\n4 key Spcae", "demo.txt:2: expected one key name"},
        {"4 pad Z", "expected one pad button"},
        {"4 click 10", "expected two canvas coordinates"},
        {"4 click 10 20 30", "expected two canvas coordinates"},
        {"4 click 10 Play", "expected two canvas coordinates or an object's name"},
        {"4 click", "expected two canvas coordinates or an object's name"},
        {"4 clock 3600", "demo.txt:1: expected a signed number of seconds after clock"},
        {"4 clock +", "expected a signed number of seconds"},
        {"4 clock +-5", "expected a signed number of seconds"},
        {"4 clock +1h", "expected a signed number of seconds"},
        {"4 clock +3600 +60", "expected a signed number of seconds"},
        {"4 clock +999999999999", "expected a signed number of seconds"},
        {"4 jump", "expected an event after the frame"},
        {"4", "expected an event after the frame"},
        {"4 report", "expected a label after report"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "demo.txt", error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        // The message must stay on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(InputScript, ClockLinesMoveTheLocalClockOnTheirFrames) {
    std::string error;
    auto script = InputScript::Parse("2 clock +3600\n2 clock -60\n4 clock +5 # later\n", "demo.txt", error);
    ASSERT_TRUE(script) << error;
    LocalClock clock;
    clock.Set(1000);
    InputState input;
    std::vector<std::time_t> seen;
    for (std::int64_t frame = 1; frame <= 4; ++frame) {
        script->Feed(frame, input, {}, &clock);
        seen.push_back(clock.Now());
    }
    // Both offsets on frame 2 add up: 1000 + 3600 - 60 = 4540. Frame 3 keeps that value, since an
    // offset is applied once and lasts, and frame 4 adds 5.
    EXPECT_EQ(seen, (std::vector<std::time_t>{1000, 4540, 4540, 4545}));
    EXPECT_TRUE(script->Feed(2, input).empty()) << "without a clock the lines do nothing";
}

TEST(InputScript, NamedClickLandsWhereTheNameIsFoundOnItsFrame) {
    std::string error;
    // The name keeps its inner spaces; the comment and the spaces around it are not part of it.
    auto script = InputScript::Parse("2 click  Button  Play   # spin\n3 click 5 6\n", "demo.txt", error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> asked;
    // Records each name asked for, as a copy because the view need not outlive the call, and
    // answers with the same point whatever the name.
    const InputScript::Locate locate = [&](std::string_view name) -> std::optional<glm::vec2> {
        asked.emplace_back(name);
        return glm::vec2(1640.f, 300.f);
    };
    InputState input;
    EXPECT_TRUE(script->Feed(1, input, locate).empty());
    EXPECT_TRUE(asked.empty());  // looked up on its own frame only, when the object may have moved
    EXPECT_TRUE(script->Feed(2, input, locate).empty());
    input.BeginFrame();
    EXPECT_EQ(asked, std::vector<std::string>{"Button  Play"});
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(1640.f, 300.f));
    // One click line queues both the press and the release, so the pointer comes up without
    // feeding another frame.
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerUp());
}

TEST(InputScript, ReportLinesGiveTheirLabelsOnTheirFrameOnly) {
    std::string error;
    auto script = InputScript::Parse("9 report after  the shop # paid\n9 key Space\n9 report second\n", "r.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->ReportsAt(8).empty());
    // Labels come in file order even with a key line between them; comments are cut off and inner
    // spaces kept.
    EXPECT_EQ(script->ReportsAt(9), (std::vector<std::string>{"after  the shop", "second"}));
    InputState input;
    // Report lines are no fault to Feed; the caller has to ask for them through ReportsAt.
    EXPECT_TRUE(script->Feed(9, input).empty());
}

TEST(InputScript, NamedClickWithNothingThereIsAFaultNamingTheLine) {
    std::string error;
    auto script = InputScript::Parse("# none\n\n7 click Button Bet Up\n7 key Space\n", "bet.txt", error);
    ASSERT_TRUE(script) << error;
    InputState input;
    // Having no lookup at all and having one that finds nothing must give the same fault. The
    // second pass feeds frame 7 again after frame 8, so feeding must not use up a script's events.
    for (const InputScript::Locate& locate :
         {InputScript::Locate{}, InputScript::Locate([](std::string_view) { return std::optional<glm::vec2>{}; })}) {
        const auto faults = script->Feed(7, input, locate);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0], "bet.txt:3: no active object named \"Button Bet Up\" to click on frame 7");
        input.BeginFrame();
        EXPECT_FALSE(input.GetPointerDown());
        EXPECT_TRUE(input.GetKeyDown(Key::Space));  // the frame's other events still play
        EXPECT_TRUE(script->Feed(8, input, locate).empty());
        // Lets Space come up before the next pass, because pressing a key that is still held would
        // not count as down.
        input.BeginFrame();
    }
}
