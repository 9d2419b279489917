/*
 * Checks the ready-made tweens for transforms, images and canvas groups by running them on the
 * fixture's manager and reading the animated property. Endpoints are checked after Finish has run
 * the tween out, and paths by stopping part of the way through a linear tween. Each shortcut
 * registers the thing it animates as its target, which lets the manager find tweens by object.
 * Tweens whose object is destroyed must end by themselves without disturbing others.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "platform/scene/world.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_fades.h"
#include "tween_fixture.h"

namespace Platform::TweenTesting {
namespace {

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float eps = 1e-3f) {
    // The tolerance applies to each component separately, and all three have to be within it.
    if (glm::all(glm::epsilonEqual(actual, expected, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class TweenShortcutsTest : public TweenFixture {
protected:
    // Runs 60 frames a second until the tween has ended.
    void Finish(const Tween& t) {
        // The cap of 10000 frames, about 167 seconds, turns a tween that never ends into a failure
        // instead of a hang.
        for (int i = 0; i < 10000 && t.IsActive(); ++i) Run(1.f / 60.f);
        ASSERT_FALSE(t.IsActive());
    }

    // The order of these members matters: object is created in world and transform is taken from
    // object, and members are initialised in the order they are declared.
    World world;
    SceneObject& object = world.CreateObject("object");
    Transform& transform = object.transform();
};

TEST_F(TweenShortcutsTest, MovesScalesAndRotatesToTheEnd) {
    SceneObject& parent = world.CreateObject("parent");
    parent.transform().SetLocalPosition({100, 0, 0});
    SceneObject& child = world.CreateObject("child", &parent.transform());

    // Move takes a world position. With the parent at x = 100, a world x of 110 is a local x of
    // 10; LocalMove below goes the other way, from local 1 to world 101.
    Finish(Move(child.transform(), {110, 5, 0}, 0.5f));
    EXPECT_TRUE(Near(child.transform().localPosition(), {10, 5, 0}));
    Finish(LocalMove(child.transform(), {1, 2, 3}, 0.5f));
    EXPECT_TRUE(Near(child.transform().position(), {101, 2, 3}));
    // The two single-axis moves run one after the other, and the second must leave the y set by
    // the first alone.
    Finish(LocalMoveY(transform, -7.f, 0.25f));
    Finish(LocalMoveX(transform, 4.f, 0.25f));
    EXPECT_TRUE(Near(transform.localPosition(), {4, -7, 0}));
    Finish(Scale(transform, 2.f, 0.5f));
    EXPECT_TRUE(Near(transform.localScale(), glm::vec3(2.f)));
    Finish(Scale(transform, {1, 3, 1}, 0.5f));
    EXPECT_TRUE(Near(transform.localScale(), {1, 3, 1}));
    Finish(AnchoredMove(transform, {30, -40}, 0.5f));
    EXPECT_EQ(transform.anchoredPosition(), glm::vec2(30, -40));
    Finish(Rotate(transform, {0, 90, 0}, 0.5f));
    EXPECT_TRUE(Near(transform.eulerAngles(), {0, 90, 0}));
    Finish(LocalRotate(transform, {0, 0, 45}, 0.5f, RotateMode::FastBeyond360));
    EXPECT_TRUE(Near(transform.localEulerAngles(), {0, 0, 45}));
}

struct RotateCase {
    const char* name;
    RotateMode mode;
    glm::vec3 end;
    float at;  // seconds into a linear one-second turn
    glm::vec3 expected;
};

TEST_F(TweenShortcutsTest, RotateModesTurnTheShortWayOrAllTheWay) {
    // Fast takes the shorter arc: 270 is reached by turning back 90, so halfway is -45, read as
    // 315. FastBeyond360 covers the full angle: 0.375 of 720 is 270, and half of 270 is 135.
    const RotateCase cases[] = {
        {"fast goes the short way", RotateMode::Fast, {0, 270, 0}, 0.5f, {0, 315, 0}},
        {"fast 360 is no turn", RotateMode::Fast, {0, 360, 0}, 0.5f, {0, 0, 0}},
        {"beyond 360 turns twice", RotateMode::FastBeyond360, {0, 720, 0}, 0.375f, {0, 270, 0}},
        {"beyond 360 the long way", RotateMode::FastBeyond360, {0, 270, 0}, 0.5f, {0, 135, 0}},
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from no rotation, as the expected angles are measured from there.
        transform.SetLocalEulerAngles({0, 0, 0});
        Tween t = LocalRotate(transform, c.end, 1.f, c.mode).SetEase(Ease::Linear);
        // Steps of 0.125 s are exact in binary and divide both sample times, giving 3 or 4 frames
        // without drift.
        RunFor(c.at, 0.125f);
        EXPECT_TRUE(Near(transform.localEulerAngles(), c.expected, 0.05f));
        // The tween is stopped partway and would otherwise keep turning the transform during the
        // next case.
        t.Kill();
    }
}

// Pairs an effect with the property it disturbs, so one loop can check them all.
struct ReturnCase {
    const char* name;
    std::function<Tween(Transform&)> make;
    std::function<glm::vec3(const Transform&)> read;
};

TEST_F(TweenShortcutsTest, PunchesAndShakesEndExactlyWhereTheyStarted) {
    const auto position = [](const Transform& t) { return t.localPosition(); };
    const auto scale = [](const Transform& t) { return t.localScale(); };
    const auto euler = [](const Transform& t) { return t.localEulerAngles(); };
    const ReturnCase cases[] = {
        {"punch position",
         [](Transform& t) {
             return PunchPosition(t, {5, 0, 0}, 1.f);
         },
         position},
        {"punch position eased",
         [](Transform& t) {
             return PunchPosition(t, {0, 3, 1}, 0.7f, 2, 0.3f).SetEase(Ease::OutQuart);
         },
         position},
        {"punch scale",
         [](Transform& t) {
             return PunchScale(t, {1, 1, 0}, 2.f, 2, 5.f);
         },
         scale},
        {"punch rotation",
         [](Transform& t) {
             return PunchRotation(t, {0, 0, 30}, 0.5f);
         },
         euler},
        {"shake position", [](Transform& t) { return ShakePosition(t, 1.2f, 6.f, 12, 90.f, true); }, position},
        {"shake position steady",
         [](Transform& t) {
             return ShakePosition(t, 0.9f, {6, 6, 0}, 7, 30.f, false);
         },
         position},
        {"shake scale", [](Transform& t) { return ShakeScale(t, 0.5f, 0.5f); }, scale},
        {"shake rotation",
         [](Transform& t) {
             return ShakeRotation(t, 0.5f, {0, 0, 20});
         },
         euler},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the starting values is the neutral one, so an effect that returns to zero or to
        // unit scale instead of its start is caught.
        transform.SetLocalPosition({3, -2, 1});
        transform.SetLocalScale({1.5f, 1.5f, 1.f});
        transform.SetLocalEulerAngles({0, 0, 10});
        const glm::vec3 start = c.read(transform);
        Tween t = c.make(transform);
        float farthest = 0.f;
        // The callback refers to locals of this loop pass, so the tween has to end within it,
        // which Finish sees to.
        t.OnUpdate([&] { farthest = std::max(farthest, glm::length(c.read(transform) - start)); });
        Finish(t);
        // An effect that did nothing would also end where it started; this shows that it really
        // moved.
        EXPECT_GT(farthest, 0.1f);
        EXPECT_TRUE(Near(c.read(transform), start, 1e-4f));
        // Position and scale must match exactly, both when they were the animated property and
        // when they were not. Rotation is held to the small tolerance above.
        EXPECT_EQ(transform.localPosition(), glm::vec3(3, -2, 1));
        EXPECT_EQ(transform.localScale(), glm::vec3(1.5f, 1.5f, 1.f));
    }
}

TEST_F(TweenShortcutsTest, ShortcutsTargetTheTransform) {
    Tween t = LocalMove(transform, {1, 1, 1}, 1.f);
    EXPECT_TRUE(tweens.IsTweening(&transform));
    // CompleteAll returns how many tweens it finished and jumps them to their end, so no frame has
    // to run before the position is checked.
    EXPECT_EQ(tweens.CompleteAll(&transform), 1);
    EXPECT_EQ(transform.localPosition(), glm::vec3(1.f));
    EXPECT_FALSE(tweens.IsTweening(&transform));
}

TEST_F(TweenShortcutsTest, ADestroyedObjectsTweensEndCleanly) {
    SceneObject& doomed = world.CreateObject("doomed");
    Tween alone = LocalMove(doomed.transform(), {10, 0, 0}, 1.f).OnComplete(Note("alone-"));
    // The sequence mixes a tween on the doomed object with one on an object that survives, to show
    // that losing the first does not stop the second.
    Sequence s = MakeSequence()
                     .Append(Scale(doomed.transform(), 3.f, 1.f))
                     .Join(LocalMove(transform, {0, 5, 0}, 1.f))
                     .OnComplete(Note("seq-"));
    // Both animations are halfway when the object goes, so neither has completed yet.
    Run(0.5f);
    world.Destroy(doomed);
    world.EndFrame();
    Finish(s);
    EXPECT_FALSE(alone.IsActive());
    // The lone tween ends without calling its completion callback, while the sequence still
    // completes and reports it.
    EXPECT_EQ(log, (std::vector<std::string>{"seq-"}));
    EXPECT_TRUE(Near(transform.localPosition(), {0, 5, 0}));
}

TEST_F(TweenShortcutsTest, FadesGraphicsAndGroups) {
    Image& image = *object.AddComponent<Image>();
    CanvasGroup& group = *object.AddComponent<CanvasGroup>();
    image.color = {1.f, 0.f, 0.f, 1.f};

    Tween colour = Color(image, {0.f, 0.f, 1.f, 0.5f}, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    // Halfway through a linear second, red has gone from 1 to 0.5, blue from 0 to 0.5 and alpha
    // from 1 to 0.75.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(image.color, glm::vec4(0.5f, 0.f, 0.5f, 0.75f), 1e-4f)));
    EXPECT_TRUE(tweens.IsTweening(&image));
    Finish(colour);
    EXPECT_EQ(image.color, glm::vec4(0.f, 0.f, 1.f, 0.5f));

    // Alpha leaves the colour alone, so it can run beside a colour tween of the rgb.
    image.color = {0.2f, 0.4f, 0.6f, 1.f};
    Finish(Alpha(image, 0.f, 0.5f));
    EXPECT_EQ(image.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.f));

    Tween fade = Alpha(group, 0.25f, 0.5f);
    EXPECT_TRUE(tweens.IsTweening(&group));
    // The image shares its object with the group, yet only the group counts as tweened: the target
    // is the component, not the object.
    EXPECT_FALSE(tweens.IsTweening(&image));
    Finish(fade);
    EXPECT_EQ(group.alpha, 0.25f);
}

TEST_F(TweenShortcutsTest, AFadeOfADestroyedGraphicEndsQuietly) {
    SceneObject& doomed = world.CreateObject("doomed");
    Image& image = *doomed.AddComponent<Image>();
    CanvasGroup& group = *doomed.AddComponent<CanvasGroup>();
    Tween colour = Color(image, glm::vec4(0.f), 1.f);
    Tween alpha = Alpha(group, 0.f, 1.f);
    Run(0.25f);
    world.Destroy(doomed);
    world.EndFrame();
    // The first update after the destruction. Only half of the one-second duration has passed by
    // its end, so the tweens are inactive because their targets are gone, not because time ran
    // out.
    Run(0.25f);
    EXPECT_FALSE(colour.IsActive());
    EXPECT_FALSE(alpha.IsActive());
}

}  // namespace
}  // namespace Platform::TweenTesting
