#include "engine/effects/slot_effect_manager.h"

#include "engine/machine/ravvel.h"
#include "engine/util/util.h"

namespace RavvelFramework {

// The timing of each effect is in place; what the effects draw comes with
// the presentation layer.

Platform::Sequence EffectTransition::Play(Ravvel& slot, bool isOut, std::function<void()> onComplete) {
    (void)isOut;
    if (slot.debug.skipIntro || disableTransition) {
        if (onComplete) onComplete();
        return {};
    }
    if (!target) target = &slot.transform();
    return Util::Sequence(duration + wait, {}, std::move(onComplete));
}

Platform::Sequence IntroEffect::Play(Ravvel& slot) {
    (void)slot;
    if (introType == IntroType::None) return {};
    if (playOnlyOnce && isPlayed) return {};
    isPlayed = true;
    return {};
}

void LineSwitchEffect::Play(Line& line) { (void)line; }

Platform::Sequence LineHitEffect::Play(Line& line, float duration) {
    (void)line;
    return Util::Sequence(duration);
}

Platform::Sequence SymbolHitEffect::Play(SymbolHolder& holder, int orderInLine) {
    (void)holder;
    (void)orderInLine;
    return Util::Sequence(duration);
}

Platform::Sequence SlotEffectManager::IlluminateLines(float duration, int count) {
    (void)count;
    return Util::Sequence(duration);
}

SymbolHitEffect* SlotEffectManager::GetHitEffect(const HitInfo& info) {
    (void)info;
    return nullptr;
}

}  // namespace RavvelFramework
