/*
 * Checks how key, pad and pointer events become per-frame states, and how a text script plays such
 * events on numbered frames. Within a frame the order matters: Feed passes on the script's events,
 * BeginFrame makes them visible, and only then do the queries answer for that frame. A script can
 * also move a local clock, click an object found by name through a callback, and name labels for
 * reports. Mistakes in its text stop Parse, while a click that finds nothing comes back from Feed
 * as a fault.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/input/input_script.h"
#include "platform/input/input_state.h"
#include "platform/time/local_clock.h"
#include "fixtures/scratch_dir.h"

using namespace Platform;

TEST(InputState, PressAndReleaseInOneFrameStillCountAsAPress) {
    InputState input;
    input.Press(Key::Space);
    input.Release(Key::Space);
    // Both events came before this frame, yet it shows only the press, and the release waits for
    // the next one. Without that a tap shorter than a frame would be lost.
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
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
    // Down marks the change, not the state, so a repeated Press on a held button starts nothing
    // new.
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
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerUp());
}

TEST(InputScript, FeedsEventsOnTheirFrames) {
    std::string error;
    // Two events may share a frame, and Back in a script arrives as Key::Escape.
    auto script =
        InputScript::Parse("# demo\n3 key Space\n5 pad A\n5 click 960 540.5\n7 key Back\n", "demo.txt", error);
    ASSERT_TRUE(script) << error;
    InputState input;
    std::string seen;
    // Runs one frame past the last event and records each press, so an event that came early, late
    // or twice would change the string.
    for (std::int64_t frame = 1; frame <= 8; ++frame) {
        script->Feed(frame, input);
        input.BeginFrame();
        if (input.GetKeyDown(Key::Space)) seen += "space@" + std::to_string(frame) + " ";
        if (input.GetButtonDown(PadButton::A)) seen += "A@" + std::to_string(frame) + " ";
        if (input.GetPointerDown()) seen += "click@" + std::to_string(frame) + " ";
        if (input.GetKeyDown(Key::Escape)) seen += "back@" + std::to_string(frame) + " ";
    }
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
        // The message has to fit on one line, even for a script of several lines.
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
    // The clock stands at 1000 until the script moves it. Both lines of frame 2 apply, 1000 + 3600
    // - 60 = 4540, frame 3 changes nothing, and frame 4 adds 5.
    EXPECT_EQ(seen, (std::vector<std::time_t>{1000, 4540, 4540, 4545}));
    EXPECT_TRUE(script->Feed(2, input).empty()) << "without a clock the lines do nothing";
}

TEST(InputScript, NamedClickLandsWhereTheNameIsFoundOnItsFrame) {
    std::string error;
    // The name keeps its inner spaces; the comment and the spaces around it are not part of it.
    auto script = InputScript::Parse("2 click  Button  Play   # spin\n3 click 5 6\n", "demo.txt", error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> asked;
    // Notes each name it is asked for, so the test can tell when the lookup happens as well as
    // what text is passed.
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
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerUp());
}

TEST(InputScript, ReportLinesGiveTheirLabelsOnTheirFrameOnly) {
    std::string error;
    auto script = InputScript::Parse("9 report after  the shop # paid\n9 key Space\n9 report second\n", "r.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->ReportsAt(8).empty());
    // Labels keep the script's order and their inner spaces, and lose the trailing comment.
    EXPECT_EQ(script->ReportsAt(9), (std::vector<std::string>{"after  the shop", "second"}));
    InputState input;
    // Feed passes over report lines without a fault; their labels come from ReportsAt alone.
    EXPECT_TRUE(script->Feed(9, input).empty());
}

TEST(InputScript, NamedClickWithNothingThereIsAFaultNamingTheLine) {
    std::string error;
    auto script = InputScript::Parse("# none\n\n7 click Button Bet Up\n7 key Space\n", "bet.txt", error);
    ASSERT_TRUE(script) << error;
    InputState input;
    // Two ways to find nothing, no callback at all and one that answers with no position, must
    // give the same fault. Frame 7 is fed once for each, as feeding a frame does not use up its
    // events.
    for (const InputScript::Locate& locate :
         {InputScript::Locate{}, InputScript::Locate([](std::string_view) { return std::optional<glm::vec2>{}; })}) {
        const auto faults = script->Feed(7, input, locate);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0], "bet.txt:3: no active object named \"Button Bet Up\" to click on frame 7");
        input.BeginFrame();
        EXPECT_FALSE(input.GetPointerDown());
        EXPECT_TRUE(input.GetKeyDown(Key::Space));  // the frame's other events still play
        // One more frame lets the key come up again. If it were still held, the second pass would
        // not see it go down.
        EXPECT_TRUE(script->Feed(8, input, locate).empty());
        input.BeginFrame();
    }
}

// A script saved by an editor on Windows (line ends of CR LF) or with a
// byte-order mark plays as the plain one does; a fault in it shows no CR.
TEST(InputScript, WindowsLineEndsAndAByteOrderMarkReadAsThePlainScript) {
    const std::string plain = "3 key Space\n5 click Button Play\n7 report done\n";
    struct Case {
        const char* name;
        std::string text;
    };
    // The last case also lacks a final line end. Its literal is split after the mark because a hex
    // escape takes in every hex digit that follows, and the 3 of the first line would become part
    // of it.
    const Case cases[] = {{"CR LF", "3 key Space\r\n5 click Button Play\r\n7 report done\r\n"},
                          {"mark", "\xEF\xBB\xBF" + plain},
                          {"mark and CR LF", "\xEF\xBB\xBF" "3 key Space\r\n5 click Button Play\r\n7 report done"}};
    std::string error;
    const auto expected = InputScript::Parse(plain, "s.txt", error);
    ASSERT_TRUE(expected) << error;
    // Matches the exact name only, so a CR left on the end would find nothing and make Feed return
    // a fault.
    const InputScript::Locate locate = [](std::string_view name) -> std::optional<glm::vec2> {
        if (name == "Button Play") return glm::vec2(1, 2);
        return std::nullopt;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto script = InputScript::Parse(c.text, "s.txt", error);
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(script->ReportsAt(7), std::vector<std::string>{"done"});
        InputState input;
        for (std::int64_t frame = 0; frame <= 7; ++frame)
            EXPECT_TRUE(script->Feed(frame, input, locate).empty()) << frame;
    }
    EXPECT_FALSE(InputScript::Parse("3 key Spcae\r\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:1: expected one key name such as Space, Enter, Escape, Up or F1 after key, got \"3 key Spcae\"");
}

// A script past the limit, or a device that never ends, is refused without reading it all.
TEST(InputScript, AScriptLongerThanTheLimitIsRefused) {
    const auto dir = TestScratchDir();
    {
        // The inner scope closes the stream, so all bytes are in the file before Load opens it.
        std::ofstream at(dir / "at_limit.txt", std::ios::binary);
        const std::string line = "# a comment to fill the file\n";
        // Adds whole 29-byte lines while the total stays within the limit, which ends less than
        // one line short of it.
        for (std::size_t size = 0; size + line.size() <= InputScript::kMaxBytes; size += line.size()) at << line;
    }
    std::string error;
    EXPECT_TRUE(InputScript::Load(dir / "at_limit.txt", error)) << error;
    // Appends as many bytes again as the limit allows, so the file is now well over it.
    std::ofstream(dir / "at_limit.txt", std::ios::app | std::ios::binary) << std::string(InputScript::kMaxBytes, '#');
    // The device never reaches an end, so the limit has to be kept while reading; waiting for the
    // end of the data would hang.
    for (const std::filesystem::path& file : {dir / "at_limit.txt", std::filesystem::path("/dev/zero")}) {
        SCOPED_TRACE(file.string());
        EXPECT_FALSE(InputScript::Load(file, error));
        EXPECT_EQ(error, file.string() + ": expected an input script of at most 16 MiB, got a larger file");
    }
}
