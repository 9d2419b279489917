#pragma once

#include "platform/scene/component.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class SlotContext;
class Reel;
class Symbol;

// One on-screen cell of a reel: it scrolls down the column while the reel
// spins, takes the next strip symbol each time it wraps to the top, and
// snaps onto a row when the reel stops.
class SymbolHolder : public Platform::Component {
public:
    bool faceFront = false;
    Platform::Image* image = nullptr;
    Platform::Image* backgroundImage = nullptr;
    Platform::Animator* animator = nullptr;
    RAVVEL_HIDE Reel* reel = nullptr;
    RAVVEL_HIDE int symbolIndex = 0;
    Platform::Transform* _rect = nullptr;
    float speed = 0.f;
    bool isSpinning = false;

    SlotContext* slot() const;
    // Vertical offset inside the reel: 0 at the top, growing upward.
    float y() const;
    // Also centres the holder horizontally in its column.
    void SetY(float value);
    Symbol* symbol() const;

    void SetNextItem();
    void RefreshImage();
    void Accelerate(float destSpeed);
    // Tweens to `destY`; should the holder sink past the bottom on the way it
    // wraps and shows strip entry `wrapIndex` (-1: the reel's next entry).
    void Stop(float destY, int wrapIndex = -1);
    // From Stop until the holder has snapped onto a row.
    bool isStopping() const { return isStopping_; }
    virtual void SnapToRow();
    // A flash of the skin's border over the symbol; the copy goes with its tween.
    virtual Platform::Tween HighlightBorder(float duration);
    // Under the machine's own transform, drawn above every reel, while a win
    // shows it; Lower puts it back in its reel. A holder that starts moving
    // is lowered first, so a display cut short never strands it.
    void Lift();
    void Lower();
    SymbolHolder* OnRefreshLayout(Reel* owner, int index);

protected:
    void Awake() override { _rect = &transform(); }
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    // Shows strip entry `stripIndex` as a newly appeared symbol.
    void ShowEntry(int stripIndex);
    void OnStopUpdate(float destY);
    Platform::Tween stopTween_;
    bool stopReplaced_ = false;
    // The time this stop takes, kept for the rest of a stop that wraps.
    float stopTime_ = 0.f;
    bool isStopping_ = false;
    int wrapIndex_ = -1;
    Platform::Transform* liftedFrom_ = nullptr;
    float liftedY_ = 0.f;
};

}  // namespace RavvelFramework
