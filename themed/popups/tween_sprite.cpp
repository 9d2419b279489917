/*
 * Plays a banner by instantiating its template and walking the copy through its steps. Play makes
 * the copy and, after any delay, calls _Play, which starts one step and schedules itself for the
 * next until none is left. The waits come from WaitThen, so killing a pending one destroys the
 * copy.
 */
#include "themed/popups/tween_sprite.h"

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fades.h"
#include "themed/popups/popup_lifetime.h"

namespace Corvala::Slot {

using Platform::Ease;

// The channels run side by side and nothing here waits for them; _Play times the step on its own.
void TSTween::Start(TweenSprite& sprite) const {
    Platform::Transform& t = sprite.transform();
    if (easeFade != Ease::Unset && sprite.cg) Platform::Alpha(*sprite.cg, alpha, duration).SetEase(easeFade);
    if (easeScale != Ease::Unset) Platform::Scale(t, scale, duration).SetEase(easeScale);
    if (easeRotation != Ease::Unset) Platform::LocalRotate(t, rotation, duration).SetEase(easeRotation);
    if (easeMove != Ease::Unset) Platform::AnchoredMove(t, anchorPos, duration).SetEase(easeMove);
}

TweenSprite& TweenSprite::SetText(const std::string& s, int size) {
    if (Platform::Text* caption = text.Get()) {
        // Zero means no size has been saved yet. A caption of 80 set to 120 saves 80, and a later
        // call with size 0 brings 80 back.
        if (originalFontSize_ == 0) originalFontSize_ = caption->fontSize;
        caption->text = s;
        caption->fontSize = size > 0 ? size : originalFontSize_;
        caption->SetVerticesDirty();
    }
    return *this;
}

TweenSprite& TweenSprite::Play(std::optional<float> _delay) {
    // A template at the root of its scene plays its copies at the root too.
    Platform::Transform* parent = targetParent ? targetParent : transform().parent();
    TweenSprite& copy = world().Instantiate(*this, parent);
    copy.gameObject().SetActive(true);
    if (delay == 0.f) {
        copy._Play();
    } else {
        WaitThen(copy, _delay.value_or(delay), [played = Platform::Weak<TweenSprite>(&copy)] {
            if (played) played->_Play();
        });
    }
    return copy;
}

// With steps of 0.3 s and 1 s it runs at 0, 0.3 and 1.3 s; the third call finds no step and
// destroys the copy.
void TweenSprite::_Play() {
    if (index_ >= static_cast<int>(tweens.size())) {
        DestroySelf();
        return;
    }
    WaitThen(*this, tweens[index_].duration, [self = Platform::Weak<TweenSprite>(this)] {
        if (self) self->_Play();
    });
    tweens[index_].Start(*this);
    ++index_;
}

// A sprite zeroed here stays unseen until something raises its scale or alpha, normally a step
// with that easing set.
void TweenSprite::Awake() {
    if (zeroScaleOnAwake) transform().SetLocalScale({0.f, 0.f, 0.f});
    if (zeroAlphaOnAwake && cg) cg->alpha = 0.f;
}

void TweenSprite::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(targetParent);
    map.Remap(cg);
    map.Remap(text);
}

void TweenSprite::DestroySelf() {
    if (IsAlive()) world().Destroy(gameObject());
}

}  // namespace Corvala::Slot
