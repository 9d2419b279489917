#include "themed/popups/banners.h"

#include "engine/util/util.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view_parts.h"
#include "themed/popups/popup_effects.h"

namespace Corvala::Slot {

namespace {

using Platform::Ease;
using namespace Platform::ViewParts;

// Grows out of nothing with a little overshoot while it fades in.
TSTween PopIn(float seconds = 0.35f) {
    TSTween s;
    s.duration = seconds;
    s.easeFade = Ease::OutQuad;
    s.alpha = 1.f;
    s.easeScale = Ease::OutBack;
    s.scale = 1.f;
    return s;
}
TSTween Hold(float seconds) {
    TSTween s;
    s.duration = seconds;
    return s;
}
// Swells a little as it fades away.
TSTween FadeOut(float seconds = 0.35f) {
    TSTween s;
    s.duration = seconds;
    s.easeFade = Ease::InQuad;
    s.alpha = 0.f;
    s.easeScale = Ease::InQuad;
    s.scale = 1.25f;
    return s;
}
TSTween Tilt(float degrees, float seconds) {
    TSTween s;
    s.duration = seconds;
    s.easeRotation = Ease::InOutSine;
    s.rotation = {0.f, 0.f, degrees};
    return s;
}
TSTween RiseTo(glm::vec2 at, float seconds) {
    TSTween s = PopIn(seconds);
    s.easeMove = Ease::OutBack;
    s.anchorPos = at;
    return s;
}

constexpr glm::vec4 kCream{1.f, 0.97f, 0.86f, 1.f};
constexpr glm::vec4 kSunGold{1.f, 0.84f, 0.25f, 1.f};

}  // namespace

const std::vector<BannerLook>& TeskBannerLooks() {
    // clang-format off
    static const std::vector<BannerLook> looks = {
        // banner, object name, caption, font, size, colour, backing, backing size, centre, delay, steps
        {TeskBanner::Intro1, "Banner Intro 1", "Welcome to Tesk!", "Lobster", 96, kCream,
         "banner_ribbon", {900.f, 220.f}, {960.f, 700.f}, 0.f, {PopIn(), Hold(1.2f), FadeOut()}},
        {TeskBanner::Intro2, "Banner Intro 2", "GOOD LUCK!", "Bebas Neue Bold", 120, kSunGold,
         "banner_strip", {1920.f, 170.f}, {960.f, 480.f}, 0.8f, {PopIn(), Hold(1.f), FadeOut()}},
        {TeskBanner::Win, "Banner Win", "5-IN-A-ROW!", "Bebas Neue Bold", 160, kCream,
         "banner_burst", {1200.f, 560.f}, {960.f, 560.f}, 0.f,
         {PopIn(), Tilt(-6.f, 0.2f), Tilt(6.f, 0.3f), Tilt(0.f, 0.2f), Hold(0.6f), FadeOut()}},
        {TeskBanner::WinSpecial, "Banner Win Special", "Level Up!", "Lobster", 120, kCream,
         "banner_badge", {800.f, 260.f}, {960.f, 560.f}, 0.f, {PopIn(0.45f), Hold(1.8f), FadeOut()}},
        {TeskBanner::Bonus, "Banner Bonus", "BONUS ROUND!", "Bebas Neue Bold", 130, kSunGold,
         "banner_plate", {900.f, 300.f}, {960.f, 200.f}, 0.f,
         {RiseTo({960.f, 560.f}, 0.6f), Hold(1.6f), FadeOut(0.4f)}},
        // Over the top row, clear of the win banners in the middle.
        {TeskBanner::Announce, "Banner Announce", "FREE SPINS!", "Bebas Neue Bold", 110, kSunGold,
         "banner_strip", {1920.f, 160.f}, {960.f, 790.f}, 0.f, {PopIn(), Hold(1.8f), FadeOut()}},
    };
    // clang-format on
    return looks;
}

namespace {

TweenSprite& BuildBanner(Platform::World& world, Platform::Transform& holder, const BannerLook& look) {
    Platform::SceneObject& object = Place(world, look.name, holder, look.centre, look.backingSize);
    AddImage(object, look.backing);
    TweenSprite& sprite = *object.AddComponent<TweenSprite>();
    sprite.cg = object.AddComponent<Platform::CanvasGroup>();
    sprite.text = &AddText(Place(world, "Caption", object.transform(), look.backingSize * 0.5f, look.backingSize),
                           look.font, look.fontSize, look.color, look.caption);
    sprite.tweens = look.steps;
    sprite.delay = look.delay;
    sprite.zeroScaleOnAwake = true;
    sprite.zeroAlphaOnAwake = true;
    object.SetActive(false);
    return sprite;
}

TeskEffectMoney& BuildMoney(Platform::World& world, Platform::Transform& holder) {
    // Above the balance, clear of the banners in the middle and of the panel's captions.
    Platform::SceneObject& object = Place(world, "Effect Money", holder, {470.f, 330.f}, {600.f, 260.f});
    // A soft dark glow keeps the amount readable over the reels.
    AddImage(object, "money_glow");
    TeskEffectMoney& money = *object.AddComponent<TeskEffectMoney>();
    money.cg = object.AddComponent<Platform::CanvasGroup>();
    money.textAmount = &AddText(Place(world, "Amount", object.transform(), {300.f, 165.f}, {600.f, 160.f}),
                                "DejaVu Sans Bold", TeskEffectMoney::kMinFontSize, kSunGold);
    money.textHint =
        &AddText(Place(world, "Hint", object.transform(), {300.f, 55.f}, {600.f, 80.f}), "Bebas Neue", 42, kCream);
    money.ease = Ease::OutQuad;
    object.SetActive(false);
    return money;
}

TeskEffectBalloon& BuildBalloon(Platform::World& world, Platform::Transform& holder) {
    Platform::SceneObject& object = Place(world, "Effect Balloon", holder, {960.f, 540.f}, {600.f, 300.f});
    TeskEffectBalloon& balloon = *object.AddComponent<TeskEffectBalloon>();
    balloon.image = &AddImage(object, "balloon");
    Platform::Text& text = AddText(Place(world, "Text", object.transform(), {300.f, 170.f}, {540.f, 200.f}),
                                   "DejaVu Sans Bold", 34, {0.35f, 0.12f, 0.04f, 1.f});
    text.wrap = true;
    balloon.textMain = &text;
    balloon.easeMove = Ease::OutQuad;
    balloon.easeScale = Platform::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    object.SetActive(false);
    return balloon;
}

}  // namespace

TeskPopups BuildTeskPopups(Platform::World& world, Platform::Transform& canvas) {
    Platform::SceneObject& holder = Place(world, "Popups", canvas, {960.f, 540.f}, {1920.f, 1080.f});
    TeskPopups popups;
    for (const BannerLook& look : TeskBannerLooks())
        popups.banners[static_cast<std::size_t>(look.banner)] = &BuildBanner(world, holder.transform(), look);
    popups.effectMoney = &BuildMoney(world, holder.transform());
    popups.effectBalloon = &BuildBalloon(world, holder.transform());
    // Popups are shown over the controls, never in their way.
    for (Platform::Graphic* graphic : holder.GetComponentsInChildren<Platform::Graphic>(true))
        graphic->raycastTarget = false;
    return popups;
}

TweenSprite& ShowBanner(TweenSprite& banner, const std::string& text, int size) {
    if (!text.empty()) banner.SetText(text, size);
    return banner.Play();
}

TeskEffectMoney& ShowMoney(const TeskEffectMoney& effect, Platform::Transform& parent, int amount, int chains) {
    TeskEffectMoney& money = RavvelFramework::Util::InstantiateAt(effect, parent);
    money.gameObject().SetActive(true);
    money.SetText(amount, chains > 0 ? std::to_string(chains) + " in a row!" : std::string());
    money.Play(100.f, 3.f);
    return money;
}

}  // namespace Corvala::Slot
