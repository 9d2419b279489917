/*
 * Builds the tween sequences that show and hide a machine, play its intro and mark line switches,
 * line hits and symbol hits. Most Play methods return their sequence, so that the caller can join
 * it or wait for it. EffectTransition shares two values with SlotEffectManager: the object an out
 * transition hid and the scale it had at rest, from which an in transition or RestoreHidden brings
 * it back. Callbacks that run later hold weak references and check them first, because the objects
 * may be gone by then.
 */
#include "engine/effects/slot_effect_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/tween/motion.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_fades.h"
#include "engine/core/slot_context.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/reels/reel.h"
#include "engine/reels/symbol_holder.h"
#include "engine/util/util.h"

namespace RavvelFramework {

namespace {

using Platform::LoopType;
using Platform::RotateMode;

// Reuses the group an object already has, so a later transition finds the fade of an earlier one
// on the same group and can stop it.
Platform::CanvasGroup& CanvasGroupOf(Platform::SceneObject& object) {
    if (auto* group = object.GetComponent<Platform::CanvasGroup>()) return *group;
    return *object.AddComponent<Platform::CanvasGroup>();
}

// The holders on the visible rows. Rows learn their holders when the reels
// first stop; before that (the intro of a new machine) the holders are taken
// by where they rest.
std::vector<SymbolHolder*> VisibleHolders(const SlotContext& slot) {
    std::vector<SymbolHolder*> visible = slot.GetVisibleHolders();
    if (std::none_of(visible.begin(), visible.end(), [](const SymbolHolder* h) { return h == nullptr; }))
        return visible;
    visible.clear();
    // Works the row out from the resting height, which falls as rows go down: at y -200 with a
    // spacing of 100 a holder is on row 2. Rounding absorbs small offsets, and holders outside the
    // visible rows are left out.
    for (const Reel* reel : slot.reels)
        for (SymbolHolder* holder : reel->holders)
            if (slot.config.isRowValid(static_cast<int>(std::lround(-holder->y() / reel->spacing()))))
                visible.push_back(holder);
    return visible;
}

}  // namespace

Platform::Sequence EffectTransition::Play(SlotContext& slot, bool isOut, std::function<void()> onComplete) {
    SlotEffectManager& effects = slot.effectManager();
    if (slot.skipIntro() || disableTransition) {
        // An out transition that ran left the machine faded and shrunk: coming
        // back without a transition must still bring it back into view.
        if (!isOut) effects.RestoreHidden();
        // The callback runs at once, so a caller waiting for the transition still carries on
        // although the returned sequence is empty.
        if (onComplete) onComplete();
        return {};
    }
    if (!target) target = &slot.transform();
    Platform::SceneObject& object = target->gameObject();
    Platform::CanvasGroup& group = CanvasGroupOf(object);
    // The other direction may still be under way; this one takes over.
    Platform::Tweens().KillAll(&group);
    // The fade runs on the group and the scale on the transform, so both have to be stopped, or
    // the old tweens would go on writing against the new ones.
    Platform::Tweens().KillAll(target);
    group.alpha = isOut ? 1.f : fade;
    // Full size is the scale the machine was placed at, which a scene may have set.
    if (!effects.restScale_) effects.restScale_ = target->localScale();
    // Measured only once, before the first transition changes it; measured again after an out
    // transition, the shrunk size would pass for full size. With a rest scale of 2 and `scale`
    // 0.5, an in transition grows from 1 to 2.
    const glm::vec3 rest = *effects.restScale_;
    target->SetLocalScale(isOut ? rest : scale * rest);
    // Noted as the out transition begins, so RestoreHidden can also undo one that was cut short.
    effects.hidden_ = isOut ? &object : nullptr;

    Platform::Weak<Platform::SceneObject> shown(&object);
    Platform::Weak<Platform::CanvasGroup> fading(&group);
    // The callback works on a copy, so it depends neither on this object's lifetime nor on later
    // changes to its settings.
    const EffectTransition t = *this;
    return Util::Sequence(
        duration + wait,
        [t, isOut, shown, fading, rest] {
            if (!shown || !fading) return;
            Platform::Transform& placed = shown->transform();
            Platform::Alpha(*fading, isOut ? t.fade : 1.f, t.duration).SetDelay(t.wait).SetEase(t.fadeEase);
            Platform::Scale(placed, isOut ? t.scale * rest : rest, t.duration).SetDelay(t.wait).SetEase(t.scaleEase);
            if (t.rotation != glm::vec3(0.f))
                Platform::LocalRotate(placed, t.rotation, t.duration, RotateMode::FastBeyond360)
                    .SetDelay(t.wait)
                    .SetEase(t.rotationEase);
        },
        std::move(onComplete));
}

Platform::Sequence IntroEffect::Play(SlotContext& slot) {
    if (introType == IntroType::None) return {};
    if (playOnlyOnce && isPlayed) return {};
    // Set only once an intro really goes ahead; type None returns earlier and leaves it unset.
    isPlayed = true;
    const std::vector<SymbolHolder*> holders = VisibleHolders(slot);
    Platform::Sequence intro = Platform::MakeSequence();
    if (introType == IntroType::Demo) {
        // The lines stay lit for longer the more holders there are: 15 holders with duration 1 and
        // delay 0.1 give 2.5 seconds.
        intro.Join(slot.effectManager().IlluminateLines(duration + delay * static_cast<float>(holders.size()), 10));
        for (SymbolHolder* holder : holders) {
            Platform::Transform& t = holder->transform();
            intro.Join(Platform::LocalRotate(t, rotation, duration * 0.5f, RotateMode::FastBeyond360)
                           .SetEase(rotationEase)
                           .SetDelay(delay)
                           .SetLoops(2, LoopType::Yoyo));
            intro.Join(Platform::PunchScale(t, {1.f, 1.f, 0.f}, duration, vibrato, elasticity)
                           .SetEase(rotationEase)
                           .SetDelay(delay));
        }
    }
    slot.AddEvent(Util::Sequence(wait));
    slot.AddEvent(intro);
    return intro;
}

void LineSwitchEffect::Play(Line& line) {
    line.HighlightLineIcon(iconDuration, iconColorEase);
    line.DrawPath(pathDuration, pathColorEase);
}

Platform::Sequence LineHitEffect::Play(Line& line, float duration) {
    // Scale and colour each take half the duration and run twice, there and back, so a 1-second
    // effect peaks at 0.5 seconds and ends where it began.
    Platform::Sequence display = Util::Sequence(0.f);
    if (iconScale != glm::vec3(1.f))
        display.Join(Platform::Scale(line.transform(), iconScale, duration * 0.5f)
                         .SetLoops(2, LoopType::Yoyo)
                         .SetEase(iconScaleEase));
    if (line.image)
        display.Join(Platform::Color(*line.image, line.gradientColor(), duration * 0.5f)
                         .SetEase(iconColorEase)
                         .SetLoops(2, LoopType::Yoyo));
    if (drawLine) {
        // DrawPath may give back an empty tween, which must not be joined.
        if (Platform::Tween trail = line.DrawPath(duration, pathColorEase)) display.Join(trail);
    }
    return display;
}

Platform::Sequence SymbolHitEffect::Play(SymbolHolder& holder, int orderInLine) {
    Platform::Sequence cell = Util::Sequence(0.f);
    SlotContext& machine = *holder.slot();
    if (machine.effectManager().changeParentOfHitSymbol) {
        Platform::Weak<SymbolHolder> lifted(&holder);
        cell.OnStart([lifted] {
            if (lifted) lifted->Lift();
        });
        cell.OnComplete([lifted] {
            if (lifted) lifted->Lower();
        });
    }
    if (holder.image) {
        Platform::Transform& picture = holder.image->transform();
        // Both movements end before the effect does: the scale takes 0.35 of the duration each
        // way, 0.7 in all, and the rotation takes 0.6.
        if (scale != glm::vec3(1.f))
            cell.Join(Platform::Scale(picture, scale, duration * 0.35f).SetLoops(2, LoopType::Yoyo).SetEase(scaleEase));
        if (rotation != glm::vec3(0.f))
            cell.Join(Platform::LocalRotate(picture, rotation, duration * 0.6f, RotateMode::FastBeyond360)
                          .SetEase(rotationEase));
    }
    // Cells along a line start one after another: with a delay of 0.1, the cell with order 2
    // starts after 0.2 seconds.
    cell.SetDelay(delay * static_cast<float>(orderInLine));
    if (Platform::Tween border = holder.HighlightBorder(duration)) cell.Join(border);
    return cell;
}

Platform::Sequence SlotEffectManager::IlluminateLines(float duration, int count) {
    LineManager* lines = slot->lineManager;
    Platform::Weak<LineManager> manager(lines);
    Platform::Sequence lit = Util::Sequence(
        duration,
        [manager] {
            if (manager) manager->EffectSwitchAllLines(true, true);
        },
        [manager] {
            if (manager) manager->EffectSwitchAllLines(std::nullopt, true);
        });
    // A count below 1 is raised to 1 first. If 10 flashes are granted over 2 seconds, each colour
    // change takes 0.1 seconds and runs 20 times, which fills the duration exactly.
    const int flashes = Platform::Motion().Flashes(std::max(count, 1), duration);
    for (Line* line : lines->lines)
        if (line->image)
            lit.Join(Platform::Color(*line->image, line->gradientColor(), duration / static_cast<float>(flashes) * 0.5f)
                         .SetLoops(2 * flashes, LoopType::Yoyo));
    return lit;
}

SymbolHitEffect* SlotEffectManager::GetHitEffect(const HitInfo& info) {
    // Sorts the list itself, and the result points into it, so use the pointer before the list is
    // changed or sorted again.
    std::sort(symbolHitEffects.begin(), symbolHitEffects.end(),
              [](const SymbolHitEffect& a, const SymbolHitEffect& b) { return a.CompareTo(b) < 0; });
    auto first = [&](auto&& fits) -> SymbolHitEffect* {
        for (SymbolHitEffect& e : symbolHitEffects)
            if (e.ifChainsAtLeast <= info.hitChains && fits(e)) return &e;
        return nullptr;
    };
    // An effect made for the hit symbol goes before one tied to no symbol, and both must meet
    // their chain minimum. If neither fits, the first effect in sorted order is used whatever its
    // conditions, and null comes back only from an empty list.
    if (info.hitSymbol)
        if (SymbolHitEffect* e = first([&](const SymbolHitEffect& s) { return s.ifSymbolMatches == info.hitSymbol; }))
            return e;
    if (SymbolHitEffect* e = first([](const SymbolHitEffect& s) { return s.ifSymbolMatches == nullptr; })) return e;
    return symbolHitEffects.empty() ? nullptr : &symbolHitEffects.front();
}

void SlotEffectManager::RestoreHidden() {
    if (!hidden_) return;
    Platform::Transform& t = hidden_->transform();
    if (auto* group = hidden_->GetComponent<Platform::CanvasGroup>()) {
        // Tweens are stopped before the value is set; one still running would overwrite it on its
        // next step.
        Platform::Tweens().KillAll(group);
        group->alpha = 1.f;
    }
    Platform::Tweens().KillAll(&t);
    t.SetLocalScale(restScale_.value_or(glm::vec3(1.f)));
    // Cleared so that a second call does nothing.
    hidden_ = nullptr;
}

}  // namespace RavvelFramework
