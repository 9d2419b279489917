/*
 * Drives the machine's popups (money labels, line amounts, balloons and banners) through simulated
 * time and checks where they land, how they fade and when they are gone. A fixture builds the
 * popups once per test as templates on a canvas; showing one makes a copy, and the tests hold
 * copies through Weak handles that turn false once the object is destroyed. Time moves only when a
 * test calls Seconds, so a check made straight after showing a popup sees its starting state. What
 * was shown is also read back from the popup record, which the lane and banner turn tests rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/util/util.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_root.h"
#include "platform/ui/text.h"
#include "themed/popups/banners.h"
#include "themed/popups/popup_effects.h"
#include "themed/popups/tween_sprite.h"

namespace {

using namespace Corvala::Slot;
using Platform::Ease;
using Platform::Weak;

// The machine's popups on a canvas, with frames of 10 ms so that times read
// as frame counts.
class Popups : public ::testing::Test {
protected:
    // The scene has to exist before the canvas is created in it, and the canvas before the popups
    // are built under it.
    Popups() {
        world.CreateScene("Test");
        canvas = &Platform::CreateCanvasRoot(world).transform();
        popups = BuildTeskPopups(world, *canvas);
    }
    // The added 0.5 rounds to the nearest frame, so a float just under a whole count does not lose
    // one: 0.07 s runs 7 frames even if the product comes out as 6.9999.
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 100.f + 0.5f); i < n; ++i) runtime.RunFrame(0.01);
    }
    // A banner of its own with steps of these lengths, each fading to 1.
    TweenSprite& Banner(std::initializer_list<float> steps, float delay = 0.f) {
        // This rewrites the shared Win template in place, so a second call within one test
        // replaces the steps and delay set by the first. Copies have to be played from it after
        // the steps are set.
        TweenSprite& sprite = popups[TeskBanner::Win];
        sprite.tweens.clear();
        for (float d : steps) {
            TSTween step;
            step.duration = d;
            sprite.tweens.push_back(step);
        }
        sprite.delay = delay;
        return sprite;
    }

    // Declared before the world reference because members are initialised in this order and the
    // reference binds to a part of the runtime. It is also destroyed last, after the popups that
    // point into its world.
    Platform::Runtime runtime{3};
    Platform::World& world = runtime.world;
    Platform::Transform* canvas = nullptr;
    TeskPopups popups;
};

// The expected sizes fit 60 plus a fifth of the amount, cut to a whole number and held between 60
// and 150. An amount of 449 gives 149.8 and so 149, 20 gives 64, and -500 and 100000 stop at the
// bounds. The hint is seven tenths of the amount's size, rounded down: 149 gives 104.
TEST_F(Popups, MoneySizesGrowWithTheAmountWithinTheirBounds) {
    struct Case {
        int amount, size, hint;
        const char* text;
    };
    for (const Case& c : {Case{450, 150, 105, "450"}, Case{20, 64, 44, "20"}, Case{0, 60, 42, "0"},
                          Case{-500, 60, 42, "-500"}, Case{449, 149, 104, "449"}, Case{4, 60, 42, "4"},
                          Case{-4, 60, 42, "-4"}, Case{100000, 150, 105, "100,000"}}) {
        TeskEffectMoney& money = ShowMoney(*popups.effectMoney, *canvas, c.amount, 4);
        EXPECT_EQ(money.textAmount->text, c.text);
        EXPECT_EQ(money.textAmount->fontSize, c.size) << c.amount;
        EXPECT_EQ(money.textHint->fontSize, c.hint) << c.amount;
        EXPECT_EQ(money.textHint->text, "4 in a row!");
    }
    // Without a count of symbols there is no "in a row" line, and the hint is left empty.
    EXPECT_EQ(ShowMoney(*popups.effectMoney, *canvas, 30).textHint->text, "");
}

// The timeline is 3.1 s long: alpha 0 at the start, the peak at 1.5 s, nearly faded at 2.95 s, and
// destroyed by 3.15 s. Shortening the waits would make the last check run before the rise has
// ended.
TEST_F(Popups, MoneyLandsNearItsPlaceFadesInAndOutAndGoesAfterItsRise) {
    const glm::vec3 home = popups.effectMoney->transform().localPosition();
    TeskEffectMoney& money = ShowMoney(*popups.effectMoney, *canvas, 120, 3);
    Weak<TeskEffectMoney> alive(&money);
    const glm::vec3 placed = money.transform().localPosition();
    EXPECT_LE(std::abs(placed.x - home.x), 50.f);
    // Only as far down as it must go to rise under the reels.
    EXPECT_LE(placed.y, home.y + 50.f);
    // The top of the lane is the centre of the untouched template. The popup's own top plus its
    // rise of 100 must stay below it, so the check covers the end of the movement and not just the
    // landing place.
    const float laneTop = Platform::WorldRect(popups.effectMoney->transform()).center().y;
    EXPECT_LE(Platform::WorldRect(money.transform()).max.y + 100.f, laneTop + 0.5f);
    EXPECT_EQ(placed.z, 0.f);
    EXPECT_EQ(money.cg->alpha, 0.f);
    Seconds(1.5f);
    EXPECT_NEAR(money.cg->alpha, 1.f, 0.02f);
    Seconds(1.45f);
    ASSERT_TRUE(alive);
    EXPECT_LT(money.cg->alpha, 0.1f);
    EXPECT_NEAR(money.transform().localPosition().y, placed.y + 100.f, 2.f);
    Seconds(0.2f);  // the rise takes 3.1 s
    EXPECT_FALSE(alive);
    EXPECT_TRUE(popups.effectMoney->IsAlive()) << "the template stays";
}

// Popups shown together (a round's stake and four hits paid on one frame
// each) stand side by side in the lane, none over another over its whole
// rise, and all of them under the reels.
TEST_F(Popups, MoneyPopupsShownTogetherNeverCoverEachOther) {
    const float laneTop = Platform::WorldRect(popups.effectMoney->transform()).center().y;
    // Each round waits 3.2 s at its end, longer than the 3.1 s rise, so the next one starts with
    // an empty lane. Repeating it tries more than one placing.
    for (int round = 0; round < 3; ++round) {
        std::vector<Platform::UIRect> rects;
        ShowMoney(*popups.effectMoney, *canvas, -20);
        for (int amount : {6, 6, 10, 20}) ShowMoney(*popups.effectMoney, *canvas, amount, 3);
        // An entry without an end belongs to a popup still on screen. Skipping ended entries keeps
        // the five of an earlier round out of this round's count.
        for (const PopupRecord::Shown& shown : popups.record->popups)
            if (!shown.end) rects.push_back(shown.rect);
        ASSERT_EQ(rects.size(), 5u);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_LE(rects[i].max.y, laneTop + 0.5f) << round << " " << i;
            // Starting at i + 1 compares each pair once and never a rect with itself; five rects
            // give ten pairs.
            for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(Overlap(rects[i], rects[j])) << i << j;
        }
        Seconds(3.2f);
    }
}

// Banners take turns: asked for together they show one after the other, the
// same caption asked for again while it shows is the one banner, and while an
// overlay covers the machine the popups hide and the next banner waits.
TEST_F(Popups, BannersTakeTurnsAndWaitForAnOverlayToClose) {
    BannerQueue& queue = *popups.queue;
    // Counts the copies on screen by caption. Templates are TweenSprites in the same world and may
    // hold the same words, so only objects active in the hierarchy count.
    const auto live = [this](const std::string& caption) {
        int n = 0;
        for (TweenSprite* sprite : world.FindComponents<TweenSprite>())
            if (sprite->gameObject().activeInHierarchy() && sprite->text && sprite->text->text == caption) ++n;
        return n;
    };
    QueueBanner(popups, TeskBanner::WinSpecial, "BONUS!");
    QueueBanner(popups, TeskBanner::WinSpecial, "BONUS!");
    QueueBanner(popups, TeskBanner::Bonus, "BONUS ROUND!");
    Seconds(0.05f);
    EXPECT_EQ(live("BONUS!"), 1);
    EXPECT_EQ(live("BONUS ROUND!"), 0);
    // Only the bonus round banner waits. Had the repeated "BONUS!" been queued as well, this would
    // be 2.
    EXPECT_EQ(queue.waiting(), 1u);
    Seconds(2.f);
    EXPECT_EQ(live("BONUS!"), 0);
    EXPECT_EQ(live("BONUS ROUND!"), 1);

    Platform::SceneObject& page = world.CreateObject("Page", canvas);
    runtime.scenes.PushOverlay(page);
    runtime.scenes.ApplyPending();
    QueueBanner(popups, TeskBanner::Announce, "10 FREE SPINS!");
    // Long enough for the banner already showing to run out under the overlay, so the third one is
    // held back by the overlay alone and not by its turn.
    Seconds(3.f);
    EXPECT_EQ(queue.cg->alpha, 0.f) << "hidden under the overlay";
    EXPECT_EQ(live("10 FREE SPINS!"), 0) << "waits for it to close";
    runtime.scenes.PopOverlay(page);
    runtime.scenes.ApplyPending();
    Seconds(0.05f);
    EXPECT_EQ(queue.cg->alpha, 1.f);
    EXPECT_EQ(live("10 FREE SPINS!"), 1);

    // Each began as the one before had gone.
    const auto& shown = popups.record->banners;
    // Three entries for four requests: the repeated caption left no record of its own.
    ASSERT_EQ(shown.size(), 3u);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        // The end is optional, and the next line reads its value, so a banner that never ended has
        // to stop the test here.
        ASSERT_TRUE(shown[i - 1].end);
        EXPECT_GE(shown[i].start, *shown[i - 1].end) << shown[i].text;
    }
}

// A line's amount stands beside its badge, away from the reels: left of the
// first reel's badge, or right of the last reel's when the left would cover
// what must stay in sight; and it goes when its time is up.
TEST_F(Popups, ALinesAmountStandsBesideItsBadgeAwayFromTheReels) {
    // Both badges are centred at a height of 500, which is where the label's centre is expected
    // whichever side it takes.
    const Platform::UIRect near{{300.f, 480.f}, {340.f, 520.f}}, far{{1460.f, 480.f}, {1500.f, 520.f}};
    struct Case {
        const char* what;
        std::vector<Platform::UIRect> keepClear;
        bool right;
    };
    // The second read-out is 300 above the line and blocks nothing. The third spans x 20 to 290 at
    // heights 490 to 510, right where a label left of the first badge would stand, so the label
    // moves past x 1500.
    const Case cases[] = {
        {"nothing in the way", {}, false},
        {"a read-out elsewhere", {{{20.f, 800.f}, {300.f, 830.f}}}, false},
        {"a read-out on its left", {{{20.f, 490.f}, {290.f, 510.f}}}, true},
    };
    for (const Case& c : cases) {
        TeskEffectMoney& label = ShowLineAmount(*popups.effectLineAmount, *canvas, 20, {near, far, c.keepClear}, 0.8f);
        Weak<TeskEffectMoney> alive(&label);
        const Platform::UIRect at = Platform::WorldRect(label.transform());
        EXPECT_NEAR(at.center().y, 500.f, 0.5f) << c.what;
        if (c.right)
            EXPECT_GT(at.min.x, far.max.x) << c.what;
        else
            EXPECT_LT(at.max.x, near.min.x) << c.what;
        for (const Platform::UIRect& r : c.keepClear) EXPECT_FALSE(Overlap(at, r)) << c.what;
        EXPECT_EQ(label.textAmount->text, "20");
        // The label was given 0.8 s; the extra 0.05 s lets its removal happen before the check,
        // and before the next case places a label in the same spot.
        Seconds(0.85f);
        EXPECT_FALSE(alive) << c.what;
    }
}

// A '#' in the text becomes a line break, and a duration of 0 falls back to 2 s. Each case is
// checked 0.05 s before its end, still alive at full scale, and again 0.05 s after it.
TEST_F(Popups, BalloonBreaksLinesRisesGrowsAndGoes) {
    struct Case {
        float duration, lasts;
    };
    for (const Case& c : {Case{4.f, 4.f}, Case{0.f, 2.f}}) {
        TeskEffectBalloon& balloon = RavvelFramework::Util::InstantiateAt(*popups.effectBalloon, *canvas);
        balloon.gameObject().SetActive(true);
        Weak<TeskEffectBalloon> alive(&balloon);
        // The starting height is read after SetPos, since the movement is measured from the place
        // the balloon was put and not from the template's.
        const float y = balloon.SetPos(0.f, 100.f).transform().localPosition().y;
        balloon.Play("Thank#you", c.duration);
        EXPECT_EQ(balloon.textMain->text, "Thank\nyou");
        EXPECT_EQ(balloon.transform().localScale().x, 0.f);
        Seconds(c.lasts - 0.05f);
        ASSERT_TRUE(alive) << c.duration;
        EXPECT_NEAR(balloon.transform().localScale().x, 1.f, 1e-3f);
        EXPECT_NEAR(balloon.transform().localPosition().y, y - 200.f, 5.f);
        Seconds(0.1f);
        EXPECT_FALSE(alive) << c.duration;
    }
}

// The steps take 0.1 s and 0.2 s, so the copy lives for 0.3 s. The waits add up to 0.11 s (second
// step begun), 0.21 s (about halfway through it), 0.28 s (still alive) and 0.32 s (gone).
TEST_F(Popups, BannerStepsRunBackToBackThenTheCopyGoes) {
    TweenSprite& tmpl = Banner({0.1f, 0.2f});
    tmpl.tweens[0].easeFade = Ease::Linear;
    tmpl.tweens[0].alpha = 1.f;
    tmpl.tweens[0].easeScale = Ease::Linear;
    tmpl.tweens[0].scale = 1.f;
    tmpl.tweens[1].easeMove = Ease::Linear;
    tmpl.tweens[1].anchorPos = {100.f, 200.f};
    tmpl.tweens[1].easeRotation = Ease::Linear;
    tmpl.tweens[1].rotation = {0.f, 0.f, 330.f};  // the short way: 30 degrees back
    TweenSprite& copy = tmpl.Play();
    Weak<TweenSprite> alive(&copy);
    // The index counts the steps begun: without a delay Play has already started the first one,
    // while a copy still waiting reads 0.
    EXPECT_EQ(copy.index(), 1);
    EXPECT_EQ(copy.transform().localScale().x, 0.f);
    EXPECT_EQ(copy.cg->alpha, 0.f);
    Seconds(0.11f);
    EXPECT_EQ(copy.index(), 2);
    EXPECT_FLOAT_EQ(copy.cg->alpha, 1.f);
    EXPECT_FLOAT_EQ(copy.transform().localScale().x, 1.f);
    Seconds(0.1f);
    // Going from 0 back to 330 passes 345 halfway. The long way round would read about 165 here.
    const float halfway = copy.transform().localEulerAngles().z;
    EXPECT_NEAR(halfway, 345.f, 2.f) << "turns the short way";
    Seconds(0.07f);
    ASSERT_TRUE(alive);
    // Most of the way from the template's x of 960 (its tweens start on the frame after
    // its timer), then the copy goes.
    EXPECT_NEAR(copy.transform().anchoredPosition().x, 100.f, 0.2f * 860.f);
    EXPECT_NEAR(copy.transform().localEulerAngles().z, 330.f, 0.2f * 30.f);
    EXPECT_FLOAT_EQ(copy.cg->alpha, 1.f) << "a step without a fade leaves the alpha";
    EXPECT_FLOAT_EQ(copy.transform().localScale().x, 1.f);
    Seconds(0.04f);
    EXPECT_FALSE(alive) << "gone one step duration after the last step began";
    // Playing works on a copy, so the template's own step count stays at 0 and it remains
    // inactive.
    EXPECT_EQ(tmpl.index(), 0);
    EXPECT_FALSE(tmpl.gameObject().activeSelf());
}

// The copy goes under targetParent when that is set, and otherwise beside the template, under the
// template's own parent. targetParent is cleared before the last case because it would win over
// the missing parent.
TEST_F(Popups, CopiesGoWhereTheTemplateSays) {
    TweenSprite& tmpl = Banner({1.f});
    const Platform::Transform* holder = tmpl.transform().parent();
    EXPECT_EQ(tmpl.Play().transform().parent(), holder);
    tmpl.targetParent = canvas;
    EXPECT_EQ(tmpl.Play().transform().parent(), canvas);
    tmpl.targetParent = nullptr;
    tmpl.transform().SetParent(nullptr);
    EXPECT_EQ(tmpl.Play().transform().parent(), nullptr) << "a template at the root plays at the root";
}

// A passed delay counts only when the template has a delay of its own: 5 s passed to a template
// with 0 starts at once, while 0.1 s passed to one with 1 s starts after 0.1 s.
TEST_F(Popups, BannerDelaysAndEmptyBanners) {
    struct Case {
        const char* what;
        float ownDelay;
        std::optional<float> passed;
        float startsAfter;
    };
    for (const Case& c : {Case{"no delay", 0.f, {}, 0.f}, Case{"passed delay ignored without own", 0.f, 5.f, 0.f},
                          Case{"own delay", 0.2f, {}, 0.2f}, Case{"passed delay replaces own", 1.f, 0.1f, 0.1f}}) {
        TweenSprite& copy = Banner({0.5f}, c.ownDelay).Play(c.passed);
        if (c.startsAfter > 0.f) {
            EXPECT_EQ(copy.index(), 0) << c.what;
            // Looks 0.02 s either side of the expected start: for a delay of 0.2 s the copy still
            // waits at 0.18 s and has begun at 0.22 s.
            Seconds(c.startsAfter - 0.02f);
            EXPECT_EQ(copy.index(), 0) << c.what;
            Seconds(0.04f);
        }
        EXPECT_EQ(copy.index(), 1) << c.what;
        world.Destroy(copy.gameObject());
    }
    // A banner with no steps ends as soon as it would begin, so the handle is already empty when
    // Play returns. With a delay of 0.2 s it is there at 0.15 s and gone at 0.25 s.
    Weak<TweenSprite> empty(&Banner({}).Play());
    EXPECT_FALSE(empty) << "no steps: gone at once";
    Weak<TweenSprite> emptyLater(&Banner({}, 0.2f).Play());
    Seconds(0.15f);
    EXPECT_TRUE(emptyLater);
    Seconds(0.1f);
    EXPECT_FALSE(emptyLater) << "no steps: gone after the delay";
}

// A size of 0 brings back the size recorded at the first SetText, not the one set just before:
// after 160 and 200 the caption returns to its own size.
TEST_F(Popups, CaptionSizeComesBackToTheFirstRecorded) {
    TweenSprite& win = popups[TeskBanner::Win];
    const int own = win.text->fontSize;
    win.SetText("4-IN-A-ROW!", 160);
    EXPECT_EQ(win.originalFontSize(), own);
    // The copy takes the caption as it stands at this moment, at size 160; the later SetText calls
    // are on the template.
    TweenSprite& copy = win.Play();
    EXPECT_EQ(copy.text->text, "4-IN-A-ROW!");
    EXPECT_EQ(copy.text->fontSize, 160);
    win.SetText("5-IN-A-ROW!", 200);
    win.SetText("Level Up!", 0);
    EXPECT_EQ(win.text->fontSize, own);
    TweenSprite& shown = ShowBanner(win, "BONUS!", 90);
    EXPECT_NE(&shown, &win);
    EXPECT_EQ(shown.text->text, "BONUS!");
    EXPECT_EQ(shown.text->fontSize, 90);
}

// Killed from outside (a scene change kills every tween), a popup does not
// stay on screen half-played.
TEST_F(Popups, PopupsGoWhenTheirTweensAreKilled) {
    // The first pass kills the tweens popup by popup, using each component as the key, and the
    // second kills all tweens at once. No frame runs between the kill and the check, so the popups
    // have to go during the kill itself.
    for (bool everything : {false, true}) {
        TeskEffectMoney& money = ShowMoney(*popups.effectMoney, *canvas, 50);
        TweenSprite& banner = ShowBanner(popups[TeskBanner::Intro1]);
        TweenSprite& waiting = ShowBanner(popups[TeskBanner::Intro2]);
        TeskEffectBalloon& balloon = RavvelFramework::Util::InstantiateAt(*popups.effectBalloon, *canvas);
        balloon.gameObject().SetActive(true);
        balloon.Play("Hi", 0.f);
        Weak<Platform::Component> all[] = {&money, &banner, &waiting, &balloon};
        Seconds(0.1f);
        if (everything) {
            runtime.tweens.KillEverything();
        } else {
            for (const Weak<Platform::Component>& p : all) runtime.tweens.KillAll(p.Get());
        }
        for (const Weak<Platform::Component>& p : all) EXPECT_FALSE(p) << everything;
        EXPECT_TRUE(popups[TeskBanner::Intro1].IsAlive());
    }
}

// Looks and banners must match in number, so a banner added without a look fails here before the
// loop runs.
TEST_F(Popups, EveryBannerShowsItsCaptionAndEndsWithinAFewSeconds) {
    ASSERT_EQ(TeskBannerLooks().size(), kTeskBannerCount);
    for (const BannerLook& look : TeskBannerLooks()) {
        TweenSprite& banner = popups[look.banner];
        EXPECT_EQ(banner.gameObject().name(), look.name);
        EXPECT_EQ(banner.text->text, look.caption);
        Weak<TweenSprite> copy(&ShowBanner(banner));
        // Looks can have their own delay, so it is added to the wait; half a second into the steps
        // the banner should be almost fully opaque.
        Seconds(look.delay + 0.5f);
        ASSERT_TRUE(copy) << look.name;
        EXPECT_GT(copy->cg->alpha, 0.9f) << look.name << " is shown";
        Seconds(3.5f);
        EXPECT_FALSE(copy) << look.name << " ends";
    }
}

}  // namespace
