/*
 * Drives an event system through the runtime's input, one frame at a time, and checks which button
 * ends up with the focus, the hover, the press and the click. A test builds its own Panel, sets up
 * links, flags or covering objects, and where it needs input feeds runtime.input and runs a frame
 * before it reads the result. Clicks are counted by listeners, the focus comes from
 * currentSelected, and the look from a button's state and sprite. The last tests also ask
 * RaycastAt and ButtonAt directly, to tell the object that was hit from the button that answers
 * for it.
 */
#include <gtest/gtest.h>

#include "platform/runtime/runtime.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"

namespace {

using namespace Platform;

// Three buttons in a row and one above the middle, on a canvas.
struct Panel {
    Runtime runtime{1};
    // Plain pointers to objects made in runtime's world; Panel does not free them.
    Transform* canvas = nullptr;
    EventSystem* events = nullptr;
    Button *left = nullptr, *middle = nullptr, *right = nullptr, *top = nullptr;
    // One counter per button, in the order left, middle, right, top. The index given to Make picks
    // the slot.
    int clicks[4] = {};

    Panel() {
        World& world = runtime.world;
        canvas = &world.CreateObject("Canvas").transform();
        canvas->SetSizeDelta({1920.f, 1080.f});
        // Half the canvas's size, which puts its lower-left corner at world (0, 0). Button
        // positions and pointer positions can then use the same numbers.
        canvas->SetLocalPosition({960.f, 540.f, 0.f});
        left = Make("Left", {400.f, 300.f}, 0);
        middle = Make("Middle", {900.f, 300.f}, 1);
        right = Make("Right", {1400.f, 300.f}, 2);
        top = Make("Top", {950.f, 800.f}, 3);
        events = world.CreateObject("EventSystem").AddComponent<EventSystem>();
        runtime.RunFrame(1.0 / 60);
    }
    // Anchors the button to the canvas's lower-left corner, so `at` is its centre in canvas units:
    // Left at (400, 300) covers x 300 to 500 and y 250 to 350. The presses in the tests rely on
    // these bounds.
    Button* Make(const char* name, glm::vec2 at, int index) {
        SceneObject& o = runtime.world.CreateObject(name, canvas);
        o.transform().SetAnchors({0.f, 0.f}, {0.f, 0.f});
        o.transform().SetSizeDelta({200.f, 100.f});
        o.transform().SetAnchoredPosition(at);
        Button* b = o.AddComponent<Button>();
        // The button swaps sprites on its own image, which is also what the pointer hits. The
        // sprite set here is the one that shows again when no state calls for another.
        b->targetGraphic = o.AddComponent<Image>();
        b->targetGraphic->sprite = "normal";
        b->spriteState.pressed = "pressed";
        b->spriteState.highlighted = "lit";
        // The listener keeps `this`, so a Panel has to stay where it was built: a copied or moved
        // one would still count into the old object.
        b->onClick.AddListener([this, index] { ++clicks[index]; });
        return b;
    }
    void Frame() { runtime.RunFrame(1.0 / 60); }
    // Press and release get a frame each, so the key is seen down in one frame and up in the next.
    void Tap(Key key) {
        runtime.input.Press(key);
        Frame();
        runtime.input.Release(key);
        Frame();
    }
};

TEST(EventSystem, AutomaticNavigationGoesToTheNearestButtonThatWay) {
    Panel p;
    p.events->SetSelectedGameObject(p.middle);
    struct Step {
        Key key;
        Button* Panel::*expected;
    };
    // One continuous walk: each step starts where the last one ended. The second Right stays put
    // because nothing lies beyond x = 1400. Down from Top at x = 950 takes Middle, 50 to the side,
    // rather than Left or Right, which are 550 and 450 away.
    const Step steps[] = {{Key::Right, &Panel::right}, {Key::Right, &Panel::right}, {Key::Left, &Panel::middle},
                          {Key::Left, &Panel::left},   {Key::Up, &Panel::top},      {Key::Down, &Panel::middle}};
    for (const Step& s : steps) {
        p.Tap(s.key);
        EXPECT_EQ(p.events->currentSelected(), p.*s.expected) << KeyName(s.key);
    }
    p.Tap(Key::Enter);
    EXPECT_EQ(p.clicks[1], 1);
}

TEST(EventSystem, ExplicitLinksAndModeNoneOverrideThePositions) {
    Panel p;
    p.left->navigation.mode = Button::NavigationMode::Explicit;
    // By position, Right from Left would go to a button in the same row; Top can only be reached
    // first through this link.
    p.left->navigation.right = p.top;
    p.events->SetSelectedGameObject(p.left);
    p.Tap(Key::Right);
    EXPECT_EQ(p.events->currentSelected(), p.top);
    // A button with mode None is never reached and never leaves.
    p.middle->navigation.mode = Button::NavigationMode::None;
    // The focus is on Top here, and Middle would be the nearest button below. Where the focus goes
    // instead is left open; only Middle is ruled out.
    p.Tap(Key::Down);
    EXPECT_NE(p.events->currentSelected(), p.middle);
    p.events->navigationEnabled = false;
    // Whatever holds the focus now must keep it, since the switch stops arrows from moving it at
    // all.
    Selectable* before = p.events->currentSelected();
    p.Tap(Key::Left);
    EXPECT_EQ(p.events->currentSelected(), before);
}

TEST(EventSystem, WithNothingFocusedAnArrowFocusesTheFirstButtonThatTakesNavigation) {
    Panel p;
    // Left was made first, so taking it out shows that the search skips buttons with mode None and
    // goes on to the next.
    p.left->navigation.mode = Button::NavigationMode::None;
    p.Tap(Key::Right);
    EXPECT_EQ(p.events->currentSelected(), p.middle);
    // A touch screen's buttons all take none: an arrow gives no focus at all.
    p.events->SetSelectedGameObject(nullptr);
    for (Button* b : {p.middle, p.right, p.top}) b->navigation.mode = Button::NavigationMode::None;
    p.Tap(Key::Right);
    EXPECT_EQ(p.events->currentSelected(), nullptr);
}

TEST(EventSystem, PointerPressesAndClicksTheButtonUnderIt) {
    Panel p;
    p.runtime.input.PointerMove({1400.f, 300.f});
    p.Frame();
    EXPECT_EQ(p.right->state(), Button::State::Highlighted);
    p.runtime.input.PointerDown({1400.f, 300.f});
    p.Frame();
    EXPECT_EQ(p.right->state(), Button::State::Pressed);
    EXPECT_EQ(p.right->targetGraphic->sprite, "pressed");
    p.runtime.input.PointerUp({1400.f, 300.f});
    p.Frame();
    EXPECT_EQ(p.clicks[2], 1);
    EXPECT_EQ(p.right->targetGraphic->sprite, "lit");

    // Released off the button: no click; the press gave it the focus, which shows as its highlight.
    p.runtime.input.PointerDown({1400.f, 300.f});
    p.Frame();
    // (100, 100) lies outside all four buttons, so press and release do not meet on the same one.
    p.runtime.input.PointerUp({100.f, 100.f});
    p.Frame();
    EXPECT_EQ(p.clicks[2], 1);
    EXPECT_EQ(p.right->targetGraphic->sprite, "lit");
    // The pointer is already away, so clearing the focus removes the last reason for the
    // highlight.
    p.events->SetSelectedGameObject(nullptr);
    p.Frame();
    EXPECT_EQ(p.right->targetGraphic->sprite, "normal");
}

// After a click the keys go on from what was clicked; a touch screen's buttons, out of navigation, take no focus.
TEST(EventSystem, APressMovesTheFocusToWhatItPressedAndOneControlIsLitAtATime) {
    Panel p;
    p.events->SetSelectedGameObject(p.top);
    p.runtime.input.PointerDown({400.f, 300.f});
    p.Frame();
    p.runtime.input.PointerUp({400.f, 300.f});
    p.Frame();
    EXPECT_EQ(p.events->currentSelected(), p.left);
    p.Tap(Key::Enter);
    // One click from the pointer and one from Enter, which reaches Left only because the press
    // moved the focus there from Top.
    EXPECT_EQ(p.clicks[0], 2);

    // The pointer resting on another button lights that one only.
    p.runtime.input.PointerMove({1400.f, 300.f});
    p.Frame();
    EXPECT_EQ(p.right->state(), Button::State::Highlighted);
    EXPECT_EQ(p.left->state(), Button::State::Normal);
    // Left still has the focus but gives up its highlight while the pointer lights another
    // control, which is why its state reads Normal.
    EXPECT_TRUE(p.left->outshone);
    // Back off every button, the focus shows again.
    p.runtime.input.PointerMove({100.f, 1000.f});
    p.Frame();
    EXPECT_EQ(p.left->state(), Button::State::Selected);

    // Mode None keeps a button out of the focus but not out of clicking: the click is counted
    // while the focus stays on Left.
    p.middle->navigation.mode = Button::NavigationMode::None;
    p.runtime.input.PointerDown({900.f, 300.f});
    p.Frame();
    p.runtime.input.PointerUp({900.f, 300.f});
    p.Frame();
    EXPECT_EQ(p.clicks[1], 1);
    EXPECT_EQ(p.events->currentSelected(), p.left);
}

TEST(EventSystem, DisabledOrFadedButtonsTakeNoInput) {
    Panel p;
    p.left->interactable = false;
    p.Frame();
    EXPECT_EQ(p.left->state(), Button::State::Disabled);
    // A direct call is refused as well, so the flag guards the click itself and not just the input
    // path.
    p.left->Click();
    EXPECT_EQ(p.clicks[0], 0);
    CanvasGroup* group = p.middle->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.f;
    // No frame runs between setting alpha and asking, so the query has to read the group's present
    // value.
    EXPECT_EQ(p.events->ButtonAt({900.f, 300.f}), nullptr);
    group->alpha = 1.f;
    EXPECT_EQ(p.events->ButtonAt({900.f, 300.f}), p.middle);
}

// A full-canvas picture over (or under) the buttons, set up a case's way.
struct OverlayCase {
    const char* name;
    bool drawnAfterTheButtons;
    // Runs after the overlay has its image and sprite and before the first frame. The lambdas in
    // the table capture nothing, which is what lets them convert to this plain function pointer.
    void (*setUp)(SceneObject& overlay, Image& image);
    bool blocks;
};

TEST(EventSystem, AGraphicOnTopCatchesThePointerUnlessItLetsItThrough) {
    const OverlayCase cases[] = {
        {"an image on top", true, [](SceneObject&, Image&) {}, true},
        {"an image without a sprite still takes the pointer", true, [](SceneObject&, Image& i) { i.sprite.clear(); },
         true},
        {"raycastTarget off", true, [](SceneObject&, Image& i) { i.raycastTarget = false; }, false},
        {"the image switched off", true, [](SceneObject&, Image& i) { i.SetEnabled(false); }, false},
        {"a group that does not block raycasts", true,
         [](SceneObject& o, Image&) { o.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        {"a group faded out", true, [](SceneObject& o, Image&) { o.AddComponent<CanvasGroup>()->alpha = 0.f; }, false},
        {"an image drawn under the buttons", false, [](SceneObject&, Image&) {}, false},
    };
    for (const OverlayCase& c : cases) {
        Panel p;
        SceneObject& overlay = p.runtime.world.CreateObject("Overlay", p.canvas);
        // A new child comes last among its siblings and is drawn on top; index 0 puts it below the
        // buttons.
        if (!c.drawnAfterTheButtons) overlay.transform().SetSiblingIndex(0);
        overlay.transform().SetAnchors({0.f, 0.f}, {1.f, 1.f});
        Image* image = overlay.AddComponent<Image>();
        image->sprite = "dim";
        c.setUp(overlay, *image);
        p.Frame();

        p.runtime.input.PointerDown({900.f, 300.f});
        p.Frame();
        p.runtime.input.PointerUp({900.f, 300.f});
        p.Frame();
        EXPECT_EQ(p.clicks[1], c.blocks ? 0 : 1) << c.name;
        // The raycast has to agree with the click: the overlay when it blocks, otherwise the
        // button's own object, whose image is next in line.
        EXPECT_EQ(p.events->RaycastAt({900.f, 300.f}), c.blocks ? &overlay : &p.middle->gameObject()) << c.name;
    }
}

TEST(EventSystem, ATargetPassesThePointerToTheSelectableAboveIt) {
    Panel p;
    // A label over the whole button, and a picture hanging off its side.
    SceneObject& label = p.runtime.world.CreateObject("Label", &p.middle->transform());
    label.transform().SetAnchors({0.f, 0.f}, {1.f, 1.f});
    label.AddComponent<Text>()->text = "Spin";
    SceneObject& flag = p.runtime.world.CreateObject("Flag", &p.middle->transform());
    flag.transform().SetSizeDelta({100.f, 100.f});
    flag.transform().SetAnchoredPosition({150.f, 0.f});
    flag.AddComponent<Image>()->sprite = "flag";
    p.Frame();
    EXPECT_EQ(p.events->RaycastAt({900.f, 300.f}), &label);
    EXPECT_EQ(p.events->ButtonAt({900.f, 300.f}), p.middle);
    // This point is 150 right of the button's centre, past its own edge at 1000, so only the flag
    // can be hit. The answer comes from climbing to its parent.
    EXPECT_EQ(p.events->ButtonAt({1050.f, 300.f}), p.middle);
    // A button that is switched off still covers what lies under it.
    p.middle->interactable = false;
    EXPECT_EQ(p.events->RaycastAt({900.f, 300.f}), &label);
    EXPECT_EQ(p.events->ButtonAt({900.f, 300.f}), nullptr);
}

TEST(EventSystem, TargetsCountWhereTheyAreDrawn) {
    Panel p;
    // An overlay clipped by a mask to the left half of the canvas blocks only there.
    SceneObject& window = p.runtime.world.CreateObject("Window", p.canvas);
    window.transform().SetAnchors({0.f, 0.f}, {0.5f, 1.f});
    window.transform().SetSizeDelta({0.f, 0.f});
    window.AddComponent<RectMask>();
    SceneObject& overlay = p.runtime.world.CreateObject("Overlay", &window.transform());
    // Twice the window's width, so without the mask the overlay would span all 1920 units. The
    // window ends at x = 960, and the clipped part beyond it must not catch the pointer.
    overlay.transform().SetAnchors({0.f, 0.f}, {2.f, 1.f});
    overlay.AddComponent<Image>()->sprite = "dim";
    // A turned button is hit inside its turned rect, not its bounding box.
    p.top->transform().SetLocalEulerAngles({0.f, 0.f, 45.f});
    p.Frame();
    EXPECT_EQ(p.events->ButtonAt({400.f, 300.f}), nullptr);
    EXPECT_EQ(p.events->ButtonAt({1400.f, 300.f}), p.right);
    // Offset (60, 60) from the centre is about 85 along the turned long axis, inside its half
    // width of 100, though above the unturned rect's top at 850. Offset (100, 0) below is about 71
    // across the short axis, beyond its half height of 50, though still inside the bounding box.
    EXPECT_EQ(p.events->ButtonAt({1010.f, 860.f}), p.top);
    EXPECT_EQ(p.events->ButtonAt({1050.f, 800.f}), nullptr);
}

}  // namespace
