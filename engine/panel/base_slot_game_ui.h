#pragma once

#include <string>
#include <vector>

#include "platform/core/channel.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"

namespace Platform {
class SceneObject;
class Text;
}  // namespace Platform

namespace RavvelFramework {

class HitInfo;
class Ravvel;
struct LineInfo;
struct ReelInfo;
struct SlotModeInfo;

// The reusable game panel of a machine: money, bet, round cost, lines, round
// number and the round's income, the free-spin and bonus indicators, and the
// bet and line operations for the scene's buttons. Every reaction is virtual,
// so a game's own panel replaces or extends single ones. As it wakes it puts
// its reactions on the machine's channels, activates the machine and
// initialises itself. Parts may be destroyed before the panel: it then does
// without them.
class BaseSlotGameUI : public Platform::Component {
public:
    Platform::Weak<Ravvel> slot;
    Platform::Weak<Platform::Text> textMoney;
    Platform::Weak<Platform::Text> textRoundCost;
    Platform::Weak<Platform::Text> textLines;
    Platform::Weak<Platform::Text> textRound;
    Platform::Weak<Platform::Text> textIncome;
    Platform::Weak<Platform::Text> textBet;
    Platform::Weak<Platform::Text> textFreeSpin;
    Platform::Weak<Platform::Text> textBonus;
    // May be absent: it silences the callback names.
    Platform::Weak<Platform::Text> debugText;
    Platform::Weak<Platform::SceneObject> goFreeSpin;
    Platform::Weak<Platform::SceneObject> goBonus;
    std::vector<int> betList{2, 10, 100};
    int targetFrameRate = 70;

    // The delayed raise of Initialize took effect: the bet went up by itself.
    Platform::Channel<> onTimedBetRaise;

    int betIndex() const { return betIndex_; }

    virtual void Initialize();
    virtual void OnActivated();
    virtual void OnDeactivated();
    virtual void OnRoundStart();
    virtual void OnReelStart(const ReelInfo& info);
    virtual void OnReelStop(const ReelInfo& info);
    virtual void OnProcessHit(HitInfo& info);
    virtual void OnRoundComplete();
    virtual void OnSlotStateChange();
    virtual void OnSlotModeChange(const SlotModeInfo& info);
    virtual void OnLineSwitch(const LineInfo& info);
    virtual void ShowDebugText(const std::string& detail);
    virtual void RefreshRoundCost();
    virtual void RefreshMoney();
    virtual void RefreshBet();
    virtual void RefreshRoundInfo();
    virtual void ToggleFreeSpin(bool enable);
    virtual void RefreshFreeSpin();
    virtual void ToggleBonus(bool enable);
    virtual void RefreshBonus();
    // False, changing nothing, when the machine is busy or not idle, or the
    // index is outside the bet list.
    virtual bool SetBet(int index);
    // The bet index follows the ledger's bet where the bet list holds it (a
    // ledger that resumed a bet, a list that was replaced); else it stays,
    // within the list.
    void FollowLedgerBet();
    virtual void MaxBet();
    virtual void RaiseBet();
    virtual void LowerBet();
    virtual void EnableNextLine();
    virtual void DisableCurrentLine();

    // How many lines MaxBet tries to switch on.
    static constexpr int kMaxBetLines = 20;
    // The delay of the bet raise that Initialize schedules, in seconds.
    static constexpr float kIdleRaiseDelay = 1000.f;

protected:
    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    int betIndex_ = 0;
    Platform::Connections connections_;
};

}  // namespace RavvelFramework
