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

int TeskEffectMoney::AmountFontSize(int amount) {
    return std::clamp(amount / 5 + kMinFontSize, kMinFontSize, kMaxFontSize);
}

int TeskEffectMoney::HintFontSize(int amount) {
    return static_cast<int>(static_cast<float>(AmountFontSize(amount)) * 0.7f);
}

TeskEffectMoney& TeskEffectMoney::SetText(int amount, const std::string& hint) {
    if (Platform::Text* t = textAmount.Get()) SetCaption(*t, Platform::GroupedNumber(amount), AmountFontSize(amount));
    if (Platform::Text* t = textHint.Get()) SetCaption(*t, hint, HintFontSize(amount));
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
        Platform::Alpha(*group, 1.f, duration * 0.5f).SetLoops(2, Platform::LoopType::Yoyo).SetEase(ease);
    }
    Platform::Transform& t = transform();
    Platform::Tween rise = Platform::LocalMoveY(t, t.localPosition().y + y, duration + 0.1f);
    DestroyWithTween(rise, *this);
}

void TeskEffectMoney::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(textAmount);
    map.Remap(textHint);
    map.Remap(cg);
}

}  // namespace Corvala::Slot
