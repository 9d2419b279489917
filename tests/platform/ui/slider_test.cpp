/*
 * Checks a slider's value, its event, its picture and its response to pointer, arrows and pad.
 * Panel builds the slider with a fill, a handle and neighbouring buttons, and records in `changes`
 * what onValueChanged raises. Some tests set the value from code and read it straight back; others
 * send input through the runtime and run a frame before looking. The length of `changes` serves
 * throughout as proof that nothing extra was raised. The buttons matter for the arrow tests, where
 * a slider at its end has to pass the focus on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_rect.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace {

using namespace Platform;
using Direction = Slider::Direction;

// A slider on a canvas between two buttons, with one button above it. The
// fill and the handle each travel over an area inset 10 units from the
// slider's ends, as real slider art does.
struct Panel {
    Runtime runtime{1};
    Transform* canvas = nullptr;
    EventSystem* events = nullptr;
    Slider* slider = nullptr;
    // The areas are the parents of the fill and the handle, whose anchors are fractions of them.
    // Tests compare positions with these rects and not with the slider's own.
    Transform* fillArea = nullptr;
    Transform* handleArea = nullptr;
    Button *left = nullptr, *right = nullptr, *top = nullptr;
    // Every value the event has raised, in order. Setting up a Panel adds nothing to it.
    std::vector<float> changes;

    // `size`: the slider's width and height, centred at (960, 300).
    explicit Panel(Direction direction = Direction::LeftToRight, glm::vec2 size = {520.f, 40.f}) {
        World& world = runtime.world;
        World::BuildScope build(world);
        canvas = &world.CreateObject("Canvas").transform();
        canvas->SetSizeDelta({1920.f, 1080.f});
        canvas->SetLocalPosition({960.f, 540.f, 0.f});
        left = MakeButton("Left", {500.f, 300.f});
        SceneObject& s = Place("Slider", *canvas, {960.f, 300.f}, size);
        right = MakeButton("Right", {1420.f, 300.f});
        top = MakeButton("Top", {960.f, 600.f});
        const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
        // The inset lies along the slider's direction only. The default 520 wide slider spans x
        // 700 to 1220, and its areas 710 to 1210, so 500 units stand for the whole range.
        const glm::vec2 inset = horizontal ? glm::vec2(-20.f, 0.f) : glm::vec2(0.f, -20.f);
        fillArea = &Stretch("Fill Area", s.transform(), inset);
        Transform& fill = Stretch("Fill", *fillArea, {0.f, 0.f});
        handleArea = &Stretch("Handle Area", s.transform(), inset);
        // The 20 is added to what the anchors span. Once the slider brings the two anchors
        // together along its direction, 20 is the handle's whole length that way.
        Transform& handle = Stretch("Handle", *handleArea, {20.f, 20.f});
        slider = s.AddComponent<Slider>();
        slider->direction = direction;
        slider->fillRect = &fill;
        slider->handleRect = &handle;
        slider->targetGraphic = handle.gameObject().AddComponent<Image>();
        slider->targetGraphic->sprite = "handle";
        slider->spriteState.pressed = "handle pressed";
        slider->spriteState.disabled = "handle off";
        // Holds on to `this`, so a Panel must not be copied or moved once built.
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        events = world.CreateObject("EventSystem").AddComponent<EventSystem>();
    }
    // Anchored to the parent's lower-left corner, so `at` is measured from there.
    SceneObject& Place(const char* name, Transform& parent, glm::vec2 at, glm::vec2 size) {
        SceneObject& o = runtime.world.CreateObject(name, &parent);
        o.transform().SetAnchors({0.f, 0.f}, {0.f, 0.f});
        o.transform().SetSizeDelta(size);
        o.transform().SetAnchoredPosition(at);
        return o;
    }
    // Fills the parent on both axes; sizeDelta is what is added to the parent's size, and a
    // negative one makes the child smaller.
    Transform& Stretch(const char* name, Transform& parent, glm::vec2 sizeDelta) {
        Transform& t = runtime.world.CreateObject(name, &parent).transform();
        t.SetAnchors({0.f, 0.f}, {1.f, 1.f});
        t.SetSizeDelta(sizeDelta);
        return t;
    }
    Button* MakeButton(const char* name, glm::vec2 at) {
        return Place(name, *canvas, at, {200.f, 100.f}).AddComponent<Button>();
    }

    void Frame() { runtime.RunFrame(1.0 / 60); }
    // A template so that keyboard keys and pad buttons go through the same press, frame, release,
    // frame.
    template <class Input>
    void Tap(Input key) {
        runtime.input.Press(key);
        Frame();
        runtime.input.Release(key);
        Frame();
    }
    // A point `t` of the way along the handle's area, left to right or bottom to top.
    glm::vec2 Along(float t, bool horizontal = true) const {
        // Counts from the left or the bottom whatever the slider's direction, so for the reversed
        // directions t is one minus the value. A t outside 0 to 1 gives a point beyond the area:
        // with the default slider, t = -2 is x = 710 - 1000 = -290.
        const UIRect r = WorldRect(*handleArea);
        return horizontal ? glm::vec2(r.min.x + t * r.size().x, r.center().y)
                          : glm::vec2(r.center().x, r.min.y + t * r.size().y);
    }
};

TEST(Slider, ClampsAndRoundsTheValue) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float min, max;
        bool whole;
        float set, value, normalized;
    };
    // The normalized value is (value - min) / (max - min), also for a backwards range: (4 - 10) /
    // (0 - 10) = 0.6. An empty range has no such quotient and reads 0. With ends 0.5 and 2.5, a
    // set of 2.6 has to end at 2, since 3 is outside, and (2 - 0.5) / 2 = 0.75.
    const Case cases[] = {
        {0.f, 1.f, false, 0.25f, 0.25f, 0.25f},
        {0.f, 1.f, false, -3.f, 0.f, 0.f},
        {0.f, 1.f, false, 7.f, 1.f, 1.f},
        {0.f, 1.f, false, inf, 1.f, 1.f},
        {-50.f, 50.f, false, 0.f, 0.f, 0.5f},
        {0.f, 10.f, true, 3.4f, 3.f, 0.3f},
        {0.f, 10.f, true, 3.6f, 4.f, 0.4f},
        {0.f, 10.f, true, 12.f, 10.f, 1.f},
        // Fractional ends: the nearest whole number inside the range.
        {0.5f, 2.5f, true, 2.6f, 2.f, 0.75f},
        {0.5f, 2.5f, true, 0.f, 1.f, 0.25f},
        // A backwards range: the value still stays between the two ends.
        {10.f, 0.f, false, 4.f, 4.f, 0.6f},
        {10.f, 0.f, false, 20.f, 10.f, 0.f},
        // An empty range holds its one value.
        {5.f, 5.f, false, 9.f, 5.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << (c.whole ? " whole" : "") << ", set " << c.set);
        Panel p;
        p.slider->minValue = c.min;
        p.slider->maxValue = c.max;
        p.slider->wholeNumbers = c.whole;
        // The range fields were written with no frame in between, so SetValue has to work from
        // their present values.
        p.slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(p.slider->value(), c.value);
        EXPECT_NEAR(p.slider->normalizedValue(), c.normalized, 1e-6f);
    }
}

TEST(Slider, ANumberThatIsNotOneIsRefusedWithALine) {
    Panel p;
    p.slider->SetValue(0.4f);
    // Opened after the first SetValue, so both lines counted below belong to the two refused
    // calls, one each.
    Log::Capture log;
    p.slider->SetValue(std::nanf(""));
    p.slider->SetNormalizedValue(std::nanf(""));
    EXPECT_FLOAT_EQ(p.slider->value(), 0.4f);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("slider \"Slider\""));
    // Only the 0.4 was announced; a refused number raises no event and leaves the value as it was.
    EXPECT_EQ(p.changes.size(), 1u);
}

TEST(Slider, ARangeChangedFromOutsidePullsTheValueIn) {
    Panel p;
    p.slider->SetValue(0.8f);
    // A plain field write, which by itself moves nothing. The frame that follows brings 0.8 down
    // to the new end and announces it like any other change.
    p.slider->maxValue = 0.5f;
    p.Frame();
    EXPECT_FLOAT_EQ(p.slider->value(), 0.5f);
    EXPECT_EQ(p.changes, (std::vector<float>{0.8f, 0.5f}));
}

TEST(Slider, FillAndHandleFollowTheDirection) {
    struct Case {
        Direction direction;
        glm::vec2 fillMin, fillMax, handleMin, handleMax;
    };
    // Value 0.3 in each direction. The fill reaches from the end where the range starts up to the
    // value, so reversed directions begin at 1 - 0.3 = 0.7. The handle's two anchors coincide
    // along the slider and span the whole area across it.
    const Case cases[] = {
        {Direction::LeftToRight, {0.f, 0.f}, {0.3f, 1.f}, {0.3f, 0.f}, {0.3f, 1.f}},
        {Direction::RightToLeft, {0.7f, 0.f}, {1.f, 1.f}, {0.7f, 0.f}, {0.7f, 1.f}},
        {Direction::BottomToTop, {0.f, 0.f}, {1.f, 0.3f}, {0.f, 0.3f}, {1.f, 0.3f}},
        {Direction::TopToBottom, {0.f, 0.7f}, {1.f, 1.f}, {0.f, 0.7f}, {1.f, 0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        Panel p(c.direction);
        p.slider->SetValue(0.3f);
        const Transform& fill = *p.slider->fillRect;
        const Transform& handle = *p.slider->handleRect;
        // Both axes are compared, so an anchor written on the wrong axis fails as well.
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_NEAR(fill.anchorMin()[axis], c.fillMin[axis], 1e-6f);
            EXPECT_NEAR(fill.anchorMax()[axis], c.fillMax[axis], 1e-6f);
            EXPECT_NEAR(handle.anchorMin()[axis], c.handleMin[axis], 1e-6f);
            EXPECT_NEAR(handle.anchorMax()[axis], c.handleMax[axis], 1e-6f);
        }
    }
    // On the canvas: the fill covers 30 % of its area from the left, and the handle is centred on its end.
    Panel p;
    p.slider->SetValue(0.3f);
    const UIRect area = WorldRect(*p.fillArea), fill = WorldRect(*p.slider->fillRect),
                 handle = WorldRect(*p.slider->handleRect);
    EXPECT_NEAR(fill.min.x, area.min.x, 1e-3f);
    // The area is 500 wide from x = 710, so the fill ends at 710 + 150 = 860, and the handle, 20
    // wide, lies from 850 to 870.
    EXPECT_NEAR(fill.max.x, area.min.x + 0.3f * area.size().x, 1e-3f);
    EXPECT_NEAR(handle.center().x, fill.max.x, 1e-3f);
    EXPECT_NEAR(handle.size().x, 20.f, 1e-3f);
}

TEST(Slider, ValueChangedIsRaisedOncePerRealChange) {
    Panel p;
    p.slider->SetValue(0.5f);
    p.slider->SetValue(0.5f);
    p.slider->SetValue(3.f);  // clamps to 1: a change
    p.slider->SetValue(2.f);  // still 1: none
    p.slider->SetValueWithoutNotify(0.2f);
    EXPECT_FLOAT_EQ(p.slider->value(), 0.2f);
    EXPECT_FLOAT_EQ(p.slider->fillRect->anchorMax().x, 0.2f);  // the picture follows all the same
    // The silent set has already stored 0.2, so this is no change and raises nothing.
    p.slider->SetNormalizedValue(0.2f);
    EXPECT_EQ(p.changes, (std::vector<float>{0.5f, 1.f}));

    p.slider->maxValue = 10.f;
    p.slider->wholeNumbers = true;
    // The stored value is still 0.2 and no frame has run since the range changed, so this one call
    // rounds to 3 and raises one event.
    p.slider->SetValue(3.2f);
    p.slider->SetValue(3.4f);  // rounds to the same 3
    EXPECT_EQ(p.changes, (std::vector<float>{0.5f, 1.f, 3.f}));
}

TEST(Slider, PointerPressJumpsAndDragFollowsInEveryDirection) {
    struct Case {
        Direction direction;
        float expected;  // the value at a press a quarter of the way from the left or bottom
    };
    const Case cases[] = {
        {Direction::LeftToRight, 0.25f},
        {Direction::RightToLeft, 0.75f},
        {Direction::BottomToTop, 0.25f},
        {Direction::TopToBottom, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        const bool horizontal = c.direction == Direction::LeftToRight || c.direction == Direction::RightToLeft;
        // A square slider, to leave a travel of 280 units in either direction. The default height
        // of 40 would leave a vertical slider only 20.
        Panel p(c.direction, {300.f, 300.f});
        p.Frame();
        p.runtime.input.PointerDown(p.Along(0.25f, horizontal));
        p.Frame();
        EXPECT_NEAR(p.slider->value(), c.expected, 1e-4f);
        EXPECT_EQ(p.slider->targetGraphic->sprite, "handle pressed");
        // Dragging follows, also off the slider, where the value stops at the end.
        p.runtime.input.PointerMove(p.Along(0.5f, horizontal));
        p.Frame();
        // The middle is the same value in each direction, so one number does for all four cases.
        EXPECT_NEAR(p.slider->value(), 0.5f, 1e-4f);
        p.runtime.input.PointerMove(p.Along(-2.f, horizontal));
        p.Frame();
        // The point is far beyond the left or bottom end. That end is 0 for the forward directions
        // and 1 for the reversed ones; a press value below a half tells which kind this is.
        EXPECT_FLOAT_EQ(p.slider->value(), c.expected < 0.5f ? 0.f : 1.f);
        p.runtime.input.PointerUp(p.Along(-2.f, horizontal));
        p.Frame();
        EXPECT_EQ(p.slider->targetGraphic->sprite, "handle");
        // Once released, moving the pointer over the slider changes nothing.
        const float released = p.slider->value();
        p.runtime.input.PointerMove(p.Along(0.5f, horizontal));
        p.Frame();
        EXPECT_FLOAT_EQ(p.slider->value(), released);
        // The press, the drag to the middle and the drag past the end. Neither the release nor the
        // later move adds one.
        EXPECT_EQ(p.changes.size(), 3u);
    }
}

TEST(Slider, ArrowsStepTheValueAndLeaveAtTheEnds) {
    struct Step {
        Key key;
        float value;
        const char* selected;
    };
    struct Case {
        const char* name;
        Direction direction;
        bool whole;
        float max, start;
        std::vector<Step> steps;
    };
    // A step is 0.1 on the 0 to 1 range and 1 for whole numbers. From 0.95 the step is cut short
    // at 1, and that press keeps the focus; only a press that finds the value already at the end
    // goes on to the neighbour. Coming back merely selects the slider, so its value stays until
    // the next press. In the second case a tiny remainder left from subtracting tenths would use
    // up one more press, and the last step would fail.
    const std::vector<Case> cases = {
        {"tenths to the right end, then out and back",
         Direction::LeftToRight,
         false,
         1.f,
         0.75f,
         {{Key::Right, 0.85f, "Slider"},
          {Key::Right, 0.95f, "Slider"},
          {Key::Right, 1.f, "Slider"},
          {Key::Right, 1.f, "Right"},
          {Key::Left, 1.f, "Slider"},
          {Key::Left, 0.9f, "Slider"}}},
        {"tenths summed land on the end, so one more press leaves",
         Direction::LeftToRight,
         false,
         1.f,
         0.6f,
         {{Key::Left, 0.5f, "Slider"},
          {Key::Left, 0.4f, "Slider"},
          {Key::Left, 0.3f, "Slider"},
          {Key::Left, 0.2f, "Slider"},
          {Key::Left, 0.1f, "Slider"},
          {Key::Left, 0.f, "Slider"},
          {Key::Left, 0.f, "Left"}}},
        {"whole numbers step by one and leave at the low end",
         Direction::LeftToRight,
         true,
         3.f,
         2.f,
         {{Key::Left, 1.f, "Slider"}, {Key::Left, 0.f, "Slider"}, {Key::Left, 0.f, "Left"}}},
        {"across the slider the arrows navigate",
         Direction::LeftToRight,
         false,
         1.f,
         0.5f,
         {{Key::Up, 0.5f, "Top"}, {Key::Down, 0.5f, "Slider"}}},
        {"right to left: the left arrow raises the value",
         Direction::RightToLeft,
         false,
         1.f,
         0.9f,
         {{Key::Left, 1.f, "Slider"},
          {Key::Left, 1.f, "Left"},
          {Key::Right, 1.f, "Slider"},
          {Key::Right, 0.9f, "Slider"}}},
        {"bottom to top: up and down step, sideways navigates",
         Direction::BottomToTop,
         false,
         1.f,
         0.5f,
         {{Key::Up, 0.6f, "Slider"}, {Key::Down, 0.5f, "Slider"}, {Key::Right, 0.5f, "Right"}}},
        {"top to bottom: down raises the value, up at the low end leaves",
         Direction::TopToBottom,
         true,
         2.f,
         1.f,
         {{Key::Down, 2.f, "Slider"}, {Key::Up, 1.f, "Slider"}, {Key::Up, 0.f, "Slider"}, {Key::Up, 0.f, "Top"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p(c.direction);
        // The range comes before the start value: a start of 2 would otherwise be clamped to the
        // default end.
        p.slider->maxValue = c.max;
        p.slider->wholeNumbers = c.whole;
        p.slider->SetValue(c.start);
        p.Frame();
        p.events->SetSelectedGameObject(p.slider);
        for (const Step& s : c.steps) {
            p.Tap(s.key);
            // Allows for the rounding that builds up over repeated steps of 0.1.
            EXPECT_NEAR(p.slider->value(), s.value, 1e-5f) << KeyName(s.key);
            // Ends the test if the focus was lost, because the next line reads through the
            // pointer.
            ASSERT_NE(p.events->currentSelected(), nullptr);
            EXPECT_EQ(p.events->currentSelected()->gameObject().name(), s.selected) << KeyName(s.key);
        }
    }
}

TEST(Slider, PadStepsLikeTheArrowsAndModeNoneNeverLeaves) {
    Panel p;
    p.slider->SetValue(0.9f);
    // Takes away the ways out but not the stepping: the slider can still be given the focus from
    // code and still answers the pad along its own direction.
    p.slider->navigation.mode = Selectable::NavigationMode::None;
    p.Frame();
    p.events->SetSelectedGameObject(p.slider);
    p.Tap(PadButton::DpadRight);
    EXPECT_FLOAT_EQ(p.slider->value(), 1.f);
    // One press at the end of the range and one across the slider, the two that would otherwise
    // move the focus to Right and to Top.
    p.Tap(PadButton::DpadRight);
    p.Tap(PadButton::DpadUp);
    EXPECT_EQ(p.events->currentSelected(), p.slider);
    p.Tap(PadButton::DpadLeft);
    EXPECT_NEAR(p.slider->value(), 0.9f, 1e-6f);
    // Submitting a slider does nothing.
    p.Tap(Key::Enter);
    // The start at 0.9, the step to 1 and the step back. The presses that had nowhere to go and
    // Enter added nothing.
    EXPECT_EQ(p.changes.size(), 3u);
}

TEST(Slider, WithoutInteractionItIgnoresPointerAndArrows) {
    struct Case {
        const char* name;
        bool viaGroup;
    };
    for (const Case c : {Case{"its own flag", false}, Case{"a canvas group above it", true}}) {
        SCOPED_TRACE(c.name);
        Panel p;
        p.slider->SetValue(0.5f);
        if (c.viaGroup)
            p.slider->transform().parent()->gameObject().AddComponent<CanvasGroup>()->interactable = false;
        else
            p.slider->interactable = false;
        // The state and the sprite are read after a frame, so that the flag or the group has had
        // one in which to show.
        p.Frame();
        EXPECT_EQ(p.slider->state(), Selectable::State::Disabled);
        EXPECT_EQ(p.slider->targetGraphic->sprite, "handle off");
        EXPECT_EQ(p.events->SelectableAt(p.Along(0.5f)), nullptr);
        // A press here would set the value to about 0.1 if the slider listened.
        p.runtime.input.PointerDown(p.Along(0.1f));
        p.Frame();
        p.runtime.input.PointerUp(p.Along(0.1f));
        p.Frame();
        // False says that the slider did not use the move, although at 0.5 it has room to step.
        EXPECT_FALSE(p.slider->OnMove({1.f, 0.f}));
        // Even with the focus forced onto it, the arrow must not take the value down to 0.4.
        p.events->SetSelectedGameObject(p.slider);
        p.Tap(Key::Left);
        EXPECT_FLOAT_EQ(p.slider->value(), 0.5f);
        EXPECT_EQ(p.changes.size(), 1u);
    }
}

TEST(Slider, TurningInteractionOffMidDragStopsFollowing) {
    Panel p;
    p.Frame();
    p.runtime.input.PointerDown(p.Along(0.2f));
    p.Frame();
    // Switched off while the pointer is still down, so the drag begun at 0.2 has to be dropped and
    // the move to 0.8 ignored.
    p.slider->interactable = false;
    p.runtime.input.PointerMove(p.Along(0.8f));
    p.Frame();
    EXPECT_NEAR(p.slider->value(), 0.2f, 1e-4f);
}

TEST(Slider, ACopyDrivesItsOwnFillAndHandle) {
    Panel p;
    Slider& copy = p.runtime.world.Instantiate(*p.slider, p.canvas);
    // Copying must turn references inside the copied tree into references to the new objects. If
    // they still pointed at the originals, setting the copy would move the first slider's fill.
    // The parts are therefore checked to lie under the copy.
    ASSERT_NE(copy.fillRect, p.slider->fillRect);
    EXPECT_TRUE(copy.fillRect->IsChildOf(copy.transform()));
    EXPECT_TRUE(copy.handleRect->IsChildOf(copy.transform()));
    EXPECT_TRUE(copy.targetGraphic->transform().IsChildOf(copy.transform()));
    copy.SetValue(0.6f);
    EXPECT_FLOAT_EQ(copy.fillRect->anchorMax().x, 0.6f);
    // The original still shows its starting value 0, not the 0.6 of the copy and not the 1 that
    // Stretch first gave this anchor.
    EXPECT_FLOAT_EQ(p.slider->fillRect->anchorMax().x, 0.f);
}

}  // namespace
