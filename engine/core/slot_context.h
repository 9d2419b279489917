#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/channel.h"
#include "platform/scene/component.h"
#include "platform/tween/sequence.h"
#include "platform/ui/grid_layout_group.h"
#include "engine/core/slot_config.h"
#include "engine/util/enum_names.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class GameInfo;
class HitInfo;
class Line;
class LineManager;
class Reel;
class Row;
class SkinManager;
class SlotEvent;
class SlotMode;
class Symbol;
class SymbolHolder;
class SymbolManager;
struct BalanceInfo;
struct LineInfo;
struct ReelInfo;
struct SkinTemplates;
struct SlotEffectManager;
struct SlotGeometry;
struct SlotModeInfo;
struct SlotModeManager;

// The machine as its parts see it: what they share of it (collaborators,
// shape, grids, channels) and the few things they ask of the controller.
// `Ravvel` is one and answers the asks; the reels, symbols, lines, layout,
// effects and ledger hold this side of it, so none of them includes the
// controller, which includes them all.
class SlotContext : public Platform::Component {
public:
    enum class State { NotStarted = 0, Idle = 1, SpinStarting = 2, Spinning = 3, SpinStopping = 4, Result = 5 };
    static constexpr EnumNames<6> kStateNames{"NotStarted", "Idle",         "SpinStarting",
                                              "Spinning",   "SpinStopping", "Result"};

    struct Callbacks {
        Platform::Channel<> onActivated;
        Platform::Channel<> onDeactivated;
        Platform::Channel<> onRoundStart;
        Platform::Channel<const ReelInfo&> onReelStart;
        RAVVEL_HIDE Platform::Channel<> onNewSymbolAppear;
        Platform::Channel<const ReelInfo&> onReelStop;
        RAVVEL_HIDE Platform::Channel<> onRoundInterval;
        // As a hit's display starts; a display cut short never raises it.
        Platform::Channel<HitInfo&> onProcessHit;
        // As a hit is paid into the ledger: every hit of a round, displayed or not.
        Platform::Channel<HitInfo&> onHitPaid;
        Platform::Channel<> onRoundComplete;
        RAVVEL_HIDE Platform::Channel<> onSlotStateChange;
        Platform::Channel<const SlotModeInfo&> onSlotModeChange;
        RAVVEL_HIDE Platform::Channel<const BalanceInfo&> onAddBalance;
        Platform::Channel<const LineInfo&> onLineSwitch;
    };

    SkinManager* skin = nullptr;
    LineManager* lineManager = nullptr;
    SymbolManager* symbolManager = nullptr;
    RAVVEL_HIDE Platform::GridLayoutGroup* layoutReel = nullptr;
    RAVVEL_HIDE Platform::GridLayoutGroup* layoutRow = nullptr;
    RAVVEL_HIDE Platform::Transform* mainScreen = nullptr;
    SlotConfig config;
    Callbacks callbacks;
    std::vector<Reel*> reels;
    std::vector<Row*> rows;

    // The round and the ledger.
    virtual State state() const = 0;
    virtual bool isLocked() const = 0;
    virtual SlotMode* currentMode() const = 0;
    virtual GameInfo* gameInfo() const = 0;
    virtual SlotModeManager& modeManager() = 0;
    virtual void ProcessHit(HitInfo& info) = 0;
    virtual void AddFreeSpin(int amount) = 0;
    virtual void AddBonus(int amount) = 0;
    // Queues `sequence` as a machine event.
    virtual std::shared_ptr<SlotEvent> AddEvent(Platform::Sequence sequence) = 0;

    // The grid.
    virtual void Validate() = 0;
    virtual std::vector<SymbolHolder*> GetVisibleHolders() const = 0;
    // Reel `reel`'s strip, for the symbol set's snapshots and rewrites; a
    // rewritten strip shows once its reel is refreshed.
    virtual std::vector<Symbol*>& StripOf(std::size_t reel) = 0;
    virtual void RefreshReel(std::size_t reel) = 0;

    // The settings the controller holds for its parts; no templates without a skin.
    virtual const SkinTemplates* skinTemplates() const = 0;
    virtual const SlotGeometry& geometry() const = 0;
    virtual SlotEffectManager& effectManager() = 0;
    virtual void PlayLineSwitchEffect(Line& line) = 0;
    virtual bool alwaysMaxLines() const = 0;
    virtual bool skipIntro() const = 0;
    // A reel's start and stop in the spin under way, pace and quick stop applied.
    virtual float ReelAccelerateTime() const = 0;
    virtual float ReelStopTime() const = 0;
};

}  // namespace RavvelFramework
