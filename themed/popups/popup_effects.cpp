/*
 * Fills, sizes and animates two self-removing popups, a speech balloon and a money plate. SetText
 * must come before a money popup is placed or played, because it sets the plate's size and also
 * shifts its position. Play and Show then start the visible tweens and hand one of them to
 * DestroyWithTween, so the popup's object goes when that tween ends or is killed. Text and canvas
 * group references may be empty, and the steps that need them are then skipped.
 */
#include "themed/popups/popup_effects.h"

#include <algorithm>

#include "platform/core/number_text.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fades.h"
#include "engine/util/util.h"
#include "themed/popups/popup_lifetime.h"

namespace Corvala::Slot {

namespace {

void SetCaption(Platform::Text& text, std::string s, int fontSize) {
    text.text = std::move(s);
    text.fontSize = fontSize;
    text.SetVerticesDirty();
}

}  // namespace

TeskEffectBalloon& TeskEffectBalloon::SetPos(float x, float y) {
    transform().SetLocalPosition({x, y, 0.f});
    return *this;
}

// The move tween owns the balloon's life. The growth is 0.1 s shorter, so with the default 2 s it
// reaches full size at 1.9 s, before the object goes.
void TeskEffectBalloon::Play(const std::string& text, float duration_) {
    const float seconds = duration_ == 0.f ? duration : duration_;
    if (Platform::Text* t = textMain.Get()) {
        std::string lines = text;
        std::replace(lines.begin(), lines.end(), '#', '\n');
        SetCaption(*t, std::move(lines), t->fontSize);
    }
    Platform::Transform& t = transform();
    t.SetLocalScale({0.f, 0.f, 0.f});
    Platform::Tween rise = Platform::LocalMoveY(t, t.localPosition().y - moveY, seconds);
    DestroyWithTween(rise.SetEase(easeMove), *this);
    Platform::Scale(t, 1.f, seconds - 0.1f).SetEase(easeScale);
}

void TeskEffectBalloon::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(textMain);
    map.Remap(image);
}

// One unit of font size per 5 coins: 100 gives 80, and from 450 up the size stays at 150. The
// clamp also holds negative amounts at 60.
int TeskEffectMoney::AmountFontSize(int amount) {
    return std::clamp(amount / 5 + kMinFontSize, kMinFontSize, kMaxFontSize);
}

// Rounds down: an amount of 105 has size 81, and 0.7 of that, 56.7, becomes 56.
int TeskEffectMoney::HintFontSize(int amount) {
    return static_cast<int>(static_cast<float>(AmountFontSize(amount)) * 0.7f);
}

// Estimates widths from string lengths instead of measuring glyphs. Three digits at size 100 need
// 204 and an 11-character hint at 70 needs 346.5, so the hint decides: the plate is 390.5 wide
// with kPad on both sides, and 105 + 70 + 22 = 197 high.
glm::vec2 TeskEffectMoney::PlateSize(const std::string& amount, int amountSize, const std::string& hint, int hintSize) {
    // Per character, of the widest of the skins' fonts: digits, then the hint's mixed letters.
    constexpr float kDigit = 0.68f, kLetter = 0.45f, kPad = 22.f;
    const float amountWidth = static_cast<float>(amount.size() * amountSize) * kDigit;
    const float hintWidth = static_cast<float>(hint.size() * hintSize) * kLetter;
    const float height = static_cast<float>(amountSize) * 1.05f + (hint.empty() ? 0.f : hintSize * 1.f);
    return {std::max(amountWidth, hintWidth) + 2.f * kPad, height + kPad};
}

TeskEffectMoney& TeskEffectMoney::SetText(int amount, const std::string& hint) {
    const int size = fixedFontSize > 0 ? fixedFontSize : AmountFontSize(amount);
    const int hintSize = fixedFontSize > 0 ? fixedFontSize * 7 / 10 : HintFontSize(amount);
    return SetTextAt(Platform::GroupedNumber(amount), size, hint, hintSize);
}

// A ready-made string has no number to scale by, so without a fixed size it takes the smallest,
// 60, with a hint of 42.
TeskEffectMoney& TeskEffectMoney::SetText(const std::string& amount, const std::string& hint) {
    const int size = fixedFontSize > 0 ? fixedFontSize : kMinFontSize;
    return SetTextAt(amount, size, hint, size * 7 / 10);
}

TeskEffectMoney& TeskEffectMoney::SetTextAt(const std::string& amount, int size, const std::string& hint,
                                            int hintSize) {
    if (Platform::Text* t = textAmount.Get()) SetCaption(*t, amount, size);
    if (Platform::Text* t = textHint.Get()) SetCaption(*t, hint, hintSize);
    // The plate fits the two lines: the amount on top, the hint under it.
    const glm::vec2 plate = PlateSize(amount, size, hint, hintSize);
    transform().SetSizeDelta(plate);
    const float hintHeight = hint.empty() ? 0.f : static_cast<float>(hintSize);
    const float amountHeight = static_cast<float>(size) * 1.05f;
    // Each line is moved off the plate's middle by half the other's height, which centres the pair
    // as one block. On a plate 197 high with an amount height of 105 and a hint of 70, the amount
    // goes to 133.5 and the hint to 46. An empty hint leaves the amount in the middle.
    if (Platform::Text* t = textAmount.Get()) {
        t->transform().SetSizeDelta({plate.x, amountHeight});
        t->transform().SetAnchoredPosition({plate.x * 0.5f, plate.y * 0.5f + hintHeight * 0.5f});
    }
    if (Platform::Text* t = textHint.Get()) {
        t->transform().SetSizeDelta({plate.x, std::max(hintHeight, 1.f)});
        t->transform().SetAnchoredPosition({plate.x * 0.5f, plate.y * 0.5f - amountHeight * 0.5f});
    }
    // The shift adds to the current position, so filling the same popup twice moves it twice.
    // Whoever places the popup exactly has to do so after this.
    Platform::Random& random = Platform::Rng();
    const glm::vec3 at = transform().localPosition();
    const float dx = random.Range(-50.f, 50.f);
    const float dy = random.Range(-50.f, 50.f);
    transform().SetLocalPosition({at.x + dx, at.y + dy, 0.f});
    return *this;
}

void TeskEffectMoney::Play(float y, float duration) {
    if (Platform::CanvasGroup* group = cg.Get()) {
        group->alpha = 0.f;
        // Two yoyo loops of half the duration bring alpha to 1 and back to 0: for 3 s it peaks at
        // 1.5 s and is gone at 3 s, 0.1 s before the rise ends and removes the object.
        Platform::Alpha(*group, 1.f, duration * 0.5f).SetLoops(2, Platform::LoopType::Yoyo).SetEase(ease);
    }
    Platform::Transform& t = transform();
    Platform::Tween rise = Platform::LocalMoveY(t, t.localPosition().y + y, duration + 0.1f);
    DestroyWithTween(rise, *this);
}

void TeskEffectMoney::Show(float seconds) {
    // The two fades together never take more than half the time: 2 s gives fades of 0.15 s, 0.4 s
    // gives 0.1 s.
    const float fade = std::min(0.15f, seconds * 0.25f);
    if (Platform::CanvasGroup* group = cg.Get()) {
        group->alpha = 0.f;
        Platform::Alpha(*group, 1.f, fade).SetEase(ease);
        Platform::Alpha(*group, 0.f, fade).SetDelay(seconds - fade).SetEase(ease);
    }
    // Animates nothing; it only times the popup's removal, as the fade-out ends at the same
    // moment.
    Platform::Tween shown = RavvelFramework::Util::Tween(seconds, {}, {});
    DestroyWithTween(shown, *this);
}

void TeskEffectMoney::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(textAmount);
    map.Remap(textHint);
    map.Remap(cg);
}

}  // namespace Corvala::Slot
