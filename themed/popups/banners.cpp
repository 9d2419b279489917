/*
 * Builds the popup templates (banners, money labels and the balloon) and shows copies of them.
 * BuildTeskPopups hangs every template, inactive, under one holder that also carries the record,
 * the money lane and the banner queue. The functions for money and line amounts find the lane or
 * the record through the template's parent, so templates must stay directly under that holder.
 * Banners go through QueueBanner, which lets the queue decide when ShowBanner runs.
 */
#include "themed/popups/banners.h"

#include <algorithm>
#include <cmath>

#include "engine/util/util.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "themed/popups/money_lane.h"
#include "themed/popups/popup_effects.h"

namespace Corvala::Slot {

namespace {

using Platform::Ease;
using namespace Platform::ViewParts;

// Grows out of nothing with a little overshoot while it fades in.
TSTween PopIn(float seconds = 0.35f) {
    // Ends at full alpha and scale; the growth from nothing relies on BuildBanner starting the
    // sprite at zero for both.
    TSTween s;
    s.duration = seconds;
    s.easeFade = Ease::OutQuad;
    s.alpha = 1.f;
    s.easeScale = Ease::OutBack;
    s.scale = 1.f;
    return s;
}
// Sets a length and nothing else, leaving every ease and target at its default.
TSTween Hold(float seconds) {
    TSTween s;
    s.duration = seconds;
    return s;
}
// Swells a little as it fades away.
TSTween FadeOut(float seconds = 0.35f, float swell = 1.25f) {
    TSTween s;
    s.duration = seconds;
    s.easeFade = Ease::InQuad;
    s.alpha = 0.f;
    s.easeScale = Ease::InQuad;
    s.scale = swell;
    return s;
}
// Turns about z alone. The win banner chains -3, 3 and 0 degrees, so the last step asks for level
// before the hold.
TSTween Tilt(float degrees, float seconds) {
    TSTween s;
    s.duration = seconds;
    s.easeRotation = Ease::InOutSine;
    s.rotation = {0.f, 0.f, degrees};
    return s;
}
// A PopIn that also travels from the look's centre to `at`. Despite the name it can go down: the
// bonus banner starts at y 1150, above the 1080-high canvas, and lands at 985.
TSTween RiseTo(glm::vec2 at, float seconds) {
    TSTween s = PopIn(seconds);
    s.easeMove = Ease::OutBack;
    s.anchorPos = at;
    return s;
}

constexpr glm::vec4 kCream{1.f, 0.97f, 0.86f, 1.f};
constexpr glm::vec4 kSunGold{1.f, 0.84f, 0.25f, 1.f};
constexpr glm::vec4 kWhite4{1.f};

constexpr int kLineAmountSize = 40;
constexpr float kBadgeGap = 8.f;

}  // namespace

// Built on the first call and kept for the whole run, so the reference stays valid. A banner is
// found by its enum value, not its place in the list, so the order of rows is free.
const std::vector<BannerLook>& TeskBannerLooks() {
    // The band over the reels, where every banner that names what the reels
    // show stands clear of the symbols; the intro names none and may cover them.
    constexpr glm::vec2 kBand{900.f, 985.f};
    // Centred on kBand this covers x 400 to 1400 and y 900 to 1070, ending 10 below the canvas
    // top.
    constexpr glm::vec2 kBandSize{1000.f, 170.f};
    // clang-format off
    static const std::vector<BannerLook> looks = {
        // banner, object name, caption, font, size, colour, backing, backing size, centre, delay, steps
        {TeskBanner::Intro1, "Banner Intro 1", "Welcome to Tesk!", "Lobster", 96, kCream,
         "banner_ribbon", {900.f, 220.f}, {960.f, 700.f}, 0.f, {PopIn(0.3f), Hold(0.7f), FadeOut(0.3f)}},
        {TeskBanner::Intro2, "Banner Intro 2", "GOOD LUCK!", "Bebas Neue Bold", 120, kSunGold,
         "banner_strip", {1920.f, 170.f}, {960.f, 480.f}, 0.f, {PopIn(0.3f), Hold(0.6f), FadeOut(0.3f)}},
        {TeskBanner::Win, "Banner Win", "5-IN-A-ROW!", "Bebas Neue Bold", 160, kCream,
         "banner_plate", kBandSize, kBand, 0.f,
         {PopIn(0.3f), Tilt(-3.f, 0.15f), Tilt(3.f, 0.2f), Tilt(0.f, 0.15f), Hold(0.3f), FadeOut(0.3f, 1.06f)}},
        {TeskBanner::WinSpecial, "Banner Win Special", "Level Up!", "Lobster", 120, kCream,
         "banner_badge", kBandSize, kBand, 0.f, {PopIn(0.3f), Hold(1.f), FadeOut(0.3f, 1.06f)}},
        {TeskBanner::Bonus, "Banner Bonus", "BONUS ROUND!", "Bebas Neue Bold", 130, kSunGold,
         "banner_plate", kBandSize, {kBand.x, 1150.f}, 0.f,
         {RiseTo(kBand, 0.45f), Hold(1.f), FadeOut(0.3f, 1.06f)}},
        {TeskBanner::Announce, "Banner Announce", "FREE SPINS!", "Bebas Neue Bold", 110, kSunGold,
         "banner_strip", kBandSize, kBand, 0.f, {PopIn(0.3f), Hold(1.2f), FadeOut(0.3f, 1.06f)}},
    };
    // clang-format on
    return looks;
}

namespace {

// Makes one template from its look. The object stays inactive, and playing it goes through
// ShowBanner, which gives back the copy.
TweenSprite& BuildBanner(Platform::World& world, Platform::Transform& holder, const BannerLook& look) {
    Platform::SceneObject& object = Place(world, look.name, holder, look.centre, look.backingSize);
    AddImage(object, look.backing);
    TweenSprite& sprite = *object.AddComponent<TweenSprite>();
    sprite.cg = object.AddComponent<Platform::CanvasGroup>();
    // Capitals sit high in their line: the caption a little low keeps them in the middle of the backing.
    const glm::vec2 middle = look.backingSize * 0.5f - glm::vec2(0.f, look.fontSize * 0.08f);
    // For the first intro banner the centre comes to (450, 102.3): half of 900 by 220, lowered by
    // 0.08 of the font size 96, about 7.7.
    sprite.text = &AddText(Place(world, "Caption", object.transform(), middle, look.backingSize), look.font,
                           look.fontSize, look.color, look.caption);
    sprite.tweens = look.steps;
    sprite.delay = look.delay;
    // Every look begins with PopIn or RiseTo, which bring scale and alpha up to 1; starting at
    // zero gives them something to grow from.
    sprite.zeroScaleOnAwake = true;
    sprite.zeroAlphaOnAwake = true;
    object.SetActive(false);
    return sprite;
}

// Shared by the money popup and the line amount, which differ in place and in the fixed font size
// set afterwards. The parts are placed within the 300 by 130 plate.
TeskEffectMoney& BuildMoney(Platform::World& world, Platform::Transform& holder, const char* name, glm::vec2 at,
                            glm::vec4 plateColour) {
    Platform::SceneObject& object = Place(world, name, holder, at, {300.f, 130.f});
    // One plate under the amount and its hint, sized to them as they are set.
    AddImage(object, "money_plate").color = plateColour;
    TeskEffectMoney& money = *object.AddComponent<TeskEffectMoney>();
    money.cg = object.AddComponent<Platform::CanvasGroup>();
    money.textAmount = &AddText(Place(world, "Amount", object.transform(), {150.f, 85.f}, {300.f, 64.f}),
                                "DejaVu Sans Bold", TeskEffectMoney::kMinFontSize, kSunGold);
    money.textHint =
        &AddText(Place(world, "Hint", object.transform(), {150.f, 35.f}, {300.f, 42.f}), "Bebas Neue", 42, kCream);
    money.ease = Ease::OutQuad;
    object.SetActive(false);
    return money;
}

TeskEffectBalloon& BuildBalloon(Platform::World& world, Platform::Transform& holder) {
    Platform::SceneObject& object = Place(world, "Effect Balloon", holder, {960.f, 540.f}, {600.f, 300.f});
    TeskEffectBalloon& balloon = *object.AddComponent<TeskEffectBalloon>();
    balloon.image = &AddImage(object, "balloon");
    // Leaves 30 free at each side and above the text, and 70 below it, inside the 600 by 300
    // balloon.
    Platform::Text& text = AddText(Place(world, "Text", object.transform(), {300.f, 170.f}, {540.f, 200.f}),
                                   "DejaVu Sans Bold", 34, {0.35f, 0.12f, 0.04f, 1.f});
    text.wrap = true;
    balloon.textMain = &text;
    balloon.easeMove = Ease::OutQuad;
    // A plain default; TeskShop::Say puts its own pop-in curve on the copy it shows.
    balloon.easeScale = Platform::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    object.SetActive(false);
    return balloon;
}

}  // namespace

TeskPopups BuildTeskPopups(Platform::World& world, Platform::Transform& canvas) {
    Platform::SceneObject& holder = Place(world, "Popups", canvas, {960.f, 540.f}, {1920.f, 1080.f});
    TeskPopups popups;
    // Added first, since the lane and the queue are both handed this same record.
    popups.record = holder.AddComponent<PopupRecord>();
    holder.AddComponent<MoneyLane>()->record = popups.record;
    BannerQueue& queue = *holder.AddComponent<BannerQueue>();
    queue.cg = holder.AddComponent<Platform::CanvasGroup>();
    queue.record = popups.record;
    popups.queue = &queue;
    for (const BannerLook& look : TeskBannerLooks())
        popups.banners[static_cast<std::size_t>(look.banner)] = &BuildBanner(world, holder.transform(), look);
    // By the balance read-out, under the reels.
    popups.effectMoney = &BuildMoney(world, holder.transform(), "Effect Money", {465.f, MoneyLane::kTop}, kWhite4);
    // The position does not matter here, as ShowLineAmount moves each copy beside its badge.
    TeskEffectMoney& line = BuildMoney(world, holder.transform(), "Effect Line Amount", {0.f, 0.f}, kWhite4);
    line.fixedFontSize = kLineAmountSize;
    popups.effectLineAmount = &line;
    // Templates have to be built above the loop that follows, which turns off clicks only on
    // graphics that exist by then. Its `true` takes in inactive objects, which all the templates
    // are.
    popups.effectBalloon = &BuildBalloon(world, holder.transform());
    // Popups are shown over the controls, never in their way.
    for (Platform::Graphic* graphic : holder.GetComponentsInChildren<Platform::Graphic>(true))
        graphic->raycastTarget = false;
    return popups;
}

TweenSprite& ShowBanner(TweenSprite& banner, const std::string& text, int size) {
    // The caption goes in before Play, which hands back the copy on show; an empty text leaves the
    // caption and size as they are.
    if (!text.empty()) banner.SetText(text, size);
    return banner.Play();
}

void QueueBanner(const TeskPopups& popups, TeskBanner b, const std::string& text, int size) {
    TweenSprite* banner = popups.banner(b);
    // A banner with no template is quietly not shown. Without a queue the banner plays at once,
    // with nothing to keep two from overlapping.
    if (!banner) return;
    if (BannerQueue* queue = popups.queue.Get())
        queue->Show(*banner, text, size);
    else
        ShowBanner(*banner, text, size);
}

namespace {

// Expects the template, not the copy on show: the copy hangs under the caller's parent, where
// there need be no record. Gives null for a template without a parent.
PopupRecord* RecordOf(const Platform::Component& effect) {
    Platform::Transform* holder = effect.transform().parent();
    return holder ? holder->gameObject().GetComponent<PopupRecord>() : nullptr;
}

}  // namespace

TeskEffectMoney& ShowMoney(const TeskEffectMoney& effect, Platform::Transform& parent, int amount, int chains) {
    // Three chains give the hint "3 in a row!"; zero or fewer give an empty hint.
    return ShowMoneyPopup(effect, parent, amount, chains > 0 ? std::to_string(chains) + " in a row!" : std::string(),
                          "money");
}

TeskEffectMoney& ShowMoneyPopup(const TeskEffectMoney& effect, Platform::Transform& parent, int amount,
                                const std::string& hint, const std::string& kind) {
    TeskEffectMoney& money = RavvelFramework::Util::InstantiateAt(effect, parent);
    // The template is inactive and so is its copy until this line.
    money.gameObject().SetActive(true);
    money.SetText(amount, hint);
    // Taken from the template, because the copy sits under `parent`. With a lane, the lane plays
    // the label and gets its text for the record, such as "250 3 in a row!"; without one, the
    // label plays itself with the lane's rise and time.
    Platform::Transform* holder = effect.transform().parent();
    if (MoneyLane* lane = holder ? holder->gameObject().GetComponent<MoneyLane>() : nullptr)
        lane->Show(money, kind, hint.empty() ? std::to_string(amount) : std::to_string(amount) + " " + hint);
    else
        money.Play(MoneyLane::kRise, MoneyLane::kTime);
    return money;
}

TeskEffectMoney& ShowLineAmount(const TeskEffectMoney& effect, Platform::Transform& parent, int amount,
                                const LineBadges& badges, float seconds) {
    TeskEffectMoney& label = RavvelFramework::Util::InstantiateAt(effect, parent);
    label.gameObject().SetActive(true);
    // Set before the rectangle is measured below, because the plate is sized to its text.
    label.SetText(amount, {});
    Platform::Transform& t = label.transform();
    // Beside the badge, on the side away from the reels, at its height: left
    // of the first reel's badge, or right of the last reel's where the left
    // would cover something to keep in sight.
    const Platform::UIRect at = Platform::WorldRect(t);
    const glm::vec2 half = at.size() * 0.5f;
    // Centre of the label when placed on the left: with the badge starting at x 400 and a label
    // 120 wide, 400 - 8 - 60 gives 332, so its right edge lies at 392, 8 short of the badge.
    glm::vec2 want{badges.near.min.x - kBadgeGap - half.x, badges.near.center().y};
    // Only this left place is tested against keepClear. The right one is taken unchecked, and
    // without a far badge the label stays left even if it overlaps something.
    const Platform::UIRect left{want - half, want + half};
    if (badges.far && std::any_of(badges.keepClear.begin(), badges.keepClear.end(),
                                  [&](const Platform::UIRect& r) { return Overlap(left, r); }))
        want = {badges.far->max.x + kBadgeGap + half.x, badges.far->center().y};
    // Moves by the difference between the wanted and the measured centre. That is a world distance
    // added to a local position, so it holds for a parent with no scale or rotation of its own.
    t.SetLocalPosition(t.localPosition() + glm::vec3(want - at.center(), 0.f));
    label.Show(seconds);
    // Noted after the move, with the rectangle measured again, so the record has the place where
    // the label really shows.
    if (PopupRecord* record = RecordOf(effect))
        record->AddPopup("line", std::to_string(amount), t, Platform::WorldRect(t));
    return label;
}

}  // namespace Corvala::Slot
