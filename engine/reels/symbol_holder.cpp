/*
 * Carries one reel cell through a spin: Accelerate ramps its speed, Stop tweens it to a resting
 * offset, and SnapToRow fixes it on a row and records it there. If a stopping holder sinks past
 * the bottom, OnStopUpdate moves it to the top, shows another strip entry and replaces the tween
 * for the distance left. Holders of one reel share its lastSymbol, from which the next entry is
 * taken, and its isSpinning, which each snap recomputes. OnRefreshLayout has to set reel before
 * the spin methods run, since they reach the machine through it.
 */
#include "engine/reels/symbol_holder.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween_to.h"
#include "platform/ui/ui_fades.h"
#include "engine/core/skin_templates.h"
#include "engine/core/slot_context.h"
#include "engine/core/slot_geometry.h"
#include "engine/core/slot_mode.h"
#include "engine/reels/reel.h"
#include "engine/reels/row.h"
#include "engine/symbols/symbol.h"
#include "engine/util/effect_copy.h"
#include "engine/util/util.h"

namespace RavvelFramework {

SlotContext* SymbolHolder::slot() const { return reel ? reel->slot : nullptr; }

float SymbolHolder::y() const { return transform().anchoredPosition().y; }

void SymbolHolder::SetY(float value) { transform().SetAnchoredPosition({0.f, value}); }

Symbol* SymbolHolder::symbol() const {
    // An index outside the strip is a normal state, not an error: layout can assign -1, and
    // RefreshImage then leaves the images as they are.
    if (!reel || symbolIndex < 0 || symbolIndex >= static_cast<int>(reel->symbols.size())) return nullptr;
    return reel->symbols[static_cast<std::size_t>(symbolIndex)];
}

void SymbolHolder::SetNextItem() {
    // lastSymbol belongs to the reel, so whichever holder wraps next carries on from the entry
    // taken here.
    const int next = reel->NextEntry(reel->lastSymbol);
    reel->lastSymbol = next;
    ShowEntry(next);
}

void SymbolHolder::ShowEntry(int stripIndex) {
    symbolIndex = stripIndex;
    RefreshImage();
    switch (slot()->config.sortSymbolTransform) {
        case HolderSortMode::AppearAsFirstSibling:
            transform().SetAsFirstSibling();
            break;
        case HolderSortMode::AppearAsLastSibling:
            transform().SetAsLastSibling();
            break;
        case HolderSortMode::DoNotSort:
            break;
    }
    // Raised last, so listeners find the new image and sibling order already in place.
    slot()->callbacks.onNewSymbolAppear.Raise();
}

void SymbolHolder::RefreshImage() {
    const Symbol* shown = symbol();
    if (!shown) return;
    if (backgroundImage) backgroundImage->sprite = shown->backgroundSprite;
    if (image) image->sprite = shown->sprite;
    if (animator) animator->controller = shown->animator ? shown->animator->controller : std::string();
}

// Ramps only speed, from 0 to destSpeed; the position is not changed here.
void SymbolHolder::Accelerate(float destSpeed) {
    Lower();
    speed = 0.f;
    isSpinning = true;
    const SlotMode& mode = *slot()->currentMode();
    Platform::Weak<SymbolHolder> self(this);
    Platform::To<float>([self] { return self ? self->speed : 0.f; },
                        [self](float v) {
                            if (self) self->speed = v;
                        },
                        destSpeed, slot()->ReelAccelerateTime())
        .SetEase(mode.reelAccelerateEase)
        .SetTarget(*this);
}

void SymbolHolder::Stop(float destY, int wrapIndex) {
    isSpinning = false;
    isStopping_ = true;
    wrapIndex_ = wrapIndex;
    const SlotMode& mode = *slot()->currentMode();
    stopReplaced_ = false;
    stopTime_ = slot()->ReelStopTime();
    Platform::Weak<SymbolHolder> self(this);
    stopTween_ =
        Platform::To<float>([self] { return self->y(); }, [self](float v) { self->SetY(v); }, destY, stopTime_)
            .SetEase(mode.reelStopEase)
            .SetTarget(*this)
            .OnUpdate([self, destY] { self->OnStopUpdate(destY); })
            .OnComplete([self] { self->SnapToRow(); });
}

void SymbolHolder::OnStopUpdate(float destY) {
    // The replaced tween may still report an update; without this check the holder could wrap a
    // second time.
    if (stopReplaced_) return;
    const SlotContext& machine = *slot();
    const float maxY = reel->maxY();
    // y grows upward, so lower means more negative: with maxY -500 and a margin of 20, the wrap
    // starts below -520.
    if (!(y() < maxY - machine.config.magrinBottomRow)) return;
    // Sunk past the bottom margin: wrap to the top once and finish the stop
    // from there, in the time the first tween had left.
    stopReplaced_ = true;
    // Holder and target both shift by maxY, so the distance left is unchanged: with maxY -500, y
    // -530 becomes -30 and a destY of -600 becomes -100, still 70 to go.
    SetY(y() - maxY);
    if (wrapIndex_ >= 0) {
        ShowEntry(wrapIndex_);
    } else {
        SetNextItem();
    }
    const SlotMode& mode = *machine.currentMode();
    const float left = stopTime_ - stopTween_.Elapsed(true);
    // Copied because stopTween_ is about to be overwritten, and the old tween still has to be
    // killed. The new tween has no update callback, so it cannot wrap again.
    Platform::Tween first = stopTween_;
    Platform::Weak<SymbolHolder> self(this);
    stopTween_ =
        Platform::To<float>([self] { return self->y(); }, [self](float v) { self->SetY(v); }, destY - maxY, left)
            .SetEase(mode.reelStopEase)
            .SetTarget(*this)
            .OnComplete([self] { self->SnapToRow(); });
    first.Kill(false);
}

void SymbolHolder::SnapToRow() {
    SlotContext& machine = *slot();
    const float s = reel->spacing();
    const int last = machine.config.totalRows() - 1;
    // Rows count downward from 0 while y falls, hence the minus sign. With a spacing of 100, y
    // -290 gives row 3; the halfway values -250 and -350 give rows 2 and 4.
    int b = -static_cast<int>(std::nearbyint(y() / s));  // halves to even, the default rounding mode
    // An offset above the top row or below the last one lands on the nearest existing row, which
    // also keeps the index below from going negative.
    b = std::clamp(b, 0, last);
    SetY(-static_cast<float>(b) * s);
    if (b < static_cast<int>(machine.rows.size())) {
        Row& row = *machine.rows[static_cast<std::size_t>(b)];
        if (reel->index < static_cast<int>(row.holders.size()))
            row.holders[static_cast<std::size_t>(reel->index)] = this;
    }
    // Cleared before the scan below, which includes this holder; otherwise the last holder to snap
    // would keep its reel marked as spinning.
    isStopping_ = false;
    // The reel rests once its last holder has snapped, not its first.
    reel->isSpinning = std::any_of(reel->holders.begin(), reel->holders.end(),
                                   [](const SymbolHolder* h) { return h->isSpinning || h->isStopping_; });
}

Platform::Tween SymbolHolder::HighlightBorder(float duration) {
    const SlotContext* machine = slot();
    const SkinTemplates* templates = machine ? machine->skinTemplates() : nullptr;
    // Without an image or a border template there is nothing to flash, and the caller gets an
    // empty tween.
    if (!image || !templates || !templates->symbolBorder) return {};
    Platform::Image& border = Util::InstantiateAt(*templates->symbolBorder, image->transform());
    const glm::vec4 shown = border.color;
    // Starts fully transparent and fades to the template's colour and back. Two loops of half the
    // duration fill it exactly: a duration of 1 gives 0.5 in and 0.5 out.
    border.color = glm::vec4(0.f);
    return EffectCopy::Bind(border.gameObject(), Platform::Color(border, shown, duration * 0.5f)
                                                     .SetEase(Platform::Ease::OutCubic)
                                                     .SetLoops(2, Platform::LoopType::Yoyo));
}

void SymbolHolder::Lift() {
    // liftedFrom_ doubles as the lifted flag. A second Lift must not overwrite the saved parent
    // and offset, or Lower would return the holder to the wrong place.
    if (liftedFrom_) return;
    liftedFrom_ = transform().parent();
    liftedY_ = y();
    transform().SetParent(&slot()->transform(), true);
}

void SymbolHolder::Lower() {
    if (!liftedFrom_) return;
    transform().SetParent(liftedFrom_, true);
    // Exactly on its row again: the stops count rows from y.
    SetY(liftedY_);
    liftedFrom_ = nullptr;
}

SymbolHolder* SymbolHolder::OnRefreshLayout(Reel* owner, int index) {
    reel = owner;
    _rect = &transform();
    const SlotContext& machine = *owner->slot;
    transform().SetParent(&owner->transform(), false);
    // Hang from the reel's top centre, so y is the offset below its top.
    _rect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    _rect->SetPivot({0.5f, 1.f});
    // Index 0 hangs one spacing below the top, on row 1, and strip entries run the opposite way.
    // With 6 rows and a spacing of 100, index 0 gets y -100 and entry 4, while index 4 gets y -500
    // and entry 0.
    SetY(-(owner->spacing() * static_cast<float>(index + 1)));
    symbolIndex = machine.config.totalRows() - 2 - index;
    _rect->SetSizeDelta(machine.geometry().sizeSymbol);
    if (faceFront) transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!animator) animator = gameObject().AddComponent<Platform::Animator>();
    return this;
}

void SymbolHolder::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(image);
    map.Remap(backgroundImage);
    map.Remap(animator);
    map.Remap(reel);
    _rect = &transform();
    // The copy starts as not lifted, so a later Lower does not move it under the source holder's
    // saved parent.
    liftedFrom_ = nullptr;
}

}  // namespace RavvelFramework
