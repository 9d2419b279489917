#pragma once

#include <vector>

#include "platform/tween/ease.h"
#include "engine/core/symbol_map.h"
#include "engine/util/enum_names.h"

namespace RavvelFramework {

// The spin parameters of one play mode and its strip swaps.
class SlotMode {
public:
    enum class SpinMode { AutoStop = 0, ManualStopAll = 1, ManualStopOne = 2, ManualStartOne = 3 };
    static constexpr EnumNames<4> kSpinModeNames{"AutoStop", "ManualStopAll", "ManualStopOne", "ManualStartOne"};

    SpinMode spinMode = SpinMode::AutoStop;
    bool forcePlay = false;
    // A press while the reels spin stops every reel still turning at once,
    // each over a short stop (AutoStop and ManualStopAll; the one-reel modes
    // stop a reel a press already).
    bool quickStop = false;
    int costPerLine = 1;
    float autoStopTime = 1.f;
    float spinStartDelay = 0.3f;
    float spinStopDelay = 0.6f;
    float reelMaxSpeed = 2000.f;
    float reelAccelerateTime = 0.5f;
    Platform::Ease reelAccelerateEase = Platform::Ease::InSine;
    float reelStopTime = 0.5f;
    int reelStopDistance = 1;
    Platform::Ease reelStopEase = Platform::Ease::OutBack;
    std::vector<SymbolSwapper> symbolSwaps;
};

}  // namespace RavvelFramework
