/*
 * Shows the figures of a machine's ledger and passes bet and line requests back to the machine.
 * Awake ties the machine's channels to virtual reactions; these write a label to the debug text,
 * and some go on to the Refresh methods, which read the ledger afresh instead of keeping copies.
 * The panel's own state is mainly betIndex_, the place in the bet list, which SetBet moves
 * together with the ledger's bet.
 */
#include "engine/panel/base_slot_game_ui.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/number_text.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/symbols/symbol.h"

namespace RavvelFramework {

namespace {

// A text that is absent or already destroyed is skipped, so a panel may leave out figures it has
// no place for.
void Show(const Platform::Weak<Platform::Text>& text, int value) {
    if (text) text->text = Platform::GroupedNumber(value);
}

void SetActive(const Platform::Weak<Platform::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// Without a machine nothing is connected and Initialize does not run. Listening comes before
// Activate so that whatever activation raises already reaches the panel. Initialize runs in either
// case, even when the machine had activated itself.
void BaseSlotGameUI::Awake() {
    if (!slot) return;
    Ravvel::Callbacks& cb = slot->callbacks;
    connections_.Listen(cb.onActivated, [this] { OnActivated(); });
    connections_.Listen(cb.onDeactivated, [this] { OnDeactivated(); });
    connections_.Listen(cb.onRoundStart, [this] { OnRoundStart(); });
    connections_.Listen(cb.onReelStart, [this](const ReelInfo& info) { OnReelStart(info); });
    connections_.Listen(cb.onReelStop, [this](const ReelInfo& info) { OnReelStop(info); });
    connections_.Listen(cb.onProcessHit, [this](HitInfo& info) { OnProcessHit(info); });
    connections_.Listen(cb.onRoundComplete, [this] { OnRoundComplete(); });
    connections_.Listen(cb.onSlotStateChange, [this] { OnSlotStateChange(); });
    connections_.Listen(cb.onSlotModeChange, [this](const SlotModeInfo& info) { OnSlotModeChange(info); });
    connections_.Listen(cb.onLineSwitch, [this](const LineInfo& info) { OnLineSwitch(info); });
    // A machine that activated itself as it woke is not activated twice:
    // that would queue its first round twice.
    if (!slot->isInitialized()) slot->Activate();
    Initialize();
}

// The connected lambdas hold a bare pointer to this panel, so they must leave the machine's
// channels before it is gone.
void BaseSlotGameUI::OnDestroy() { connections_.DisconnectAll(); }

// Redirects the panel's references through the clone map. A scene reference added to the class
// needs its place here too.
void BaseSlotGameUI::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(slot);
    for (auto* text : {&textMoney, &textRoundCost, &textLines, &textRound, &textIncome, &textBet, &textFreeSpin,
                       &textBonus, &debugText})
        map.Remap(*text);
    map.Remap(goFreeSpin);
    map.Remap(goBonus);
}

void BaseSlotGameUI::Initialize() {
    Platform::Time().SetTargetFrameRate(targetFrameRate);
    RefreshMoney();
    FollowLedgerBet();
    RefreshRoundCost();
    SetActive(goFreeSpin, false);
    SetActive(goBonus, false);
    // RaiseBet returns nothing and SetBet may refuse, so comparing the index tells whether the bet
    // really moved. At the top of the list, or on a busy machine, onTimedBetRaise stays silent.
    Invoke("RaiseBet", kIdleRaiseDelay, [this] {
        const int before = betIndex_;
        RaiseBet();
        if (betIndex_ != before) onTimedBetRaise.Raise();
    });
}

void BaseSlotGameUI::OnActivated() { ShowDebugText("onActivated"); }
void BaseSlotGameUI::OnDeactivated() { ShowDebugText("onDeactivated"); }

void BaseSlotGameUI::OnRoundStart() {
    ShowDebugText("onRoundStart");
    RefreshRoundInfo();
}

void BaseSlotGameUI::OnReelStart(const ReelInfo& info) {
    ShowDebugText("onStartSpin");
    // Reel 0 stands for the whole spin: the other reels' starts change only the debug text.
    if (!info.reel || info.reel->index != 0) return;
    RefreshRoundInfo();
    RefreshMoney();
}

void BaseSlotGameUI::OnReelStop(const ReelInfo&) { ShowDebugText("onStopReel"); }

void BaseSlotGameUI::OnProcessHit(HitInfo& info) {
    ShowDebugText("onProcessHit");
    // The balance is refreshed just for hits of a normal symbol; the round's income and the
    // free-spin and bonus counts follow on every hit.
    if (info.hitSymbol && info.hitSymbol->payType == PayType::Normal) RefreshMoney();
    RefreshRoundInfo();
}

void BaseSlotGameUI::OnRoundComplete() { ShowDebugText("onRoundComplete"); }
void BaseSlotGameUI::OnSlotStateChange() { ShowDebugText("onSlotStateChange"); }

void BaseSlotGameUI::OnSlotModeChange(const SlotModeInfo& info) {
    ShowDebugText("onSlotModeChange");
    if (!slot) return;
    const SlotModeManager& modes = slot->modes;
    // Modes are told apart by address. The mode being left is switched off before the current one
    // is switched on, so an indicator stays lit when both are the same mode.
    if (info.lastMode == &modes.freeSpinMode) ToggleFreeSpin(false);
    if (info.lastMode == &modes.bonusMode) ToggleBonus(false);
    if (slot->currentMode() == &modes.freeSpinMode) ToggleFreeSpin(true);
    if (slot->currentMode() == &modes.bonusMode) ToggleBonus(true);
    RefreshFreeSpin();
    RefreshBonus();
}

void BaseSlotGameUI::OnLineSwitch(const LineInfo&) {
    ShowDebugText("onLineSwitch");
    RefreshRoundCost();
    RefreshRoundInfo();
}

void BaseSlotGameUI::ShowDebugText(const std::string& detail) {
    if (debugText) debugText->text = "Last Callback: " + detail;
}

void BaseSlotGameUI::RefreshRoundCost() {
    const GameInfo* info = slot ? slot->gameInfo() : nullptr;
    if (!info) return;
    const int cost = info->roundCost();
    Show(textRoundCost, cost);
    // The line count is derived from the cost: 50 at a bet of 10 shows 5 lines. A zero bet shows 0
    // instead of dividing by it.
    Show(textLines, info->bet == 0 ? 0 : cost / info->bet);
}

void BaseSlotGameUI::RefreshMoney() {
    if (const GameInfo* info = slot ? slot->gameInfo() : nullptr) Show(textMoney, info->balance);
}

void BaseSlotGameUI::RefreshBet() {
    if (const GameInfo* info = slot ? slot->gameInfo() : nullptr) Show(textBet, info->bet);
}

void BaseSlotGameUI::RefreshRoundInfo() {
    const GameInfo* info = slot ? slot->gameInfo() : nullptr;
    if (!info) return;
    // The ledger counts finished rounds, so the one in play is the next: 0 completed shows "Round.
    // 1".
    if (textRound) textRound->text = fmt::format("Round. {}", info->roundsCompleted + 1);
    if (textIncome) textIncome->text = fmt::format("( {} )", info->roundBalance);
    RefreshFreeSpin();
    RefreshBonus();
}

void BaseSlotGameUI::ToggleFreeSpin(bool enable) { SetActive(goFreeSpin, enable); }
void BaseSlotGameUI::ToggleBonus(bool enable) { SetActive(goBonus, enable); }

void BaseSlotGameUI::RefreshFreeSpin() {
    if (const GameInfo* info = slot ? slot->gameInfo() : nullptr) Show(textFreeSpin, info->freeSpins);
}

void BaseSlotGameUI::RefreshBonus() {
    if (const GameInfo* info = slot ? slot->gameInfo() : nullptr) Show(textBonus, info->bonuses);
}

bool BaseSlotGameUI::SetBet(int index) {
    if (!slot || !slot->gameInfo()) return false;
    // RaiseBet and LowerBet lean on this range check and do not wrap round: with three bets,
    // raising from index 2 asks for 3 and lowering from 0 asks for -1, and both are refused before
    // anything changes.
    if (slot->isLocked() || index < 0 || slot->state() != Ravvel::State::Idle ||
        index >= static_cast<int>(betList.size()))
        return false;
    betIndex_ = index;
    slot->gameInfo()->bet = betList[static_cast<std::size_t>(index)];
    RefreshBet();
    RefreshRoundCost();
    return true;
}

void BaseSlotGameUI::FollowLedgerBet() {
    if (const GameInfo* info = slot ? slot->gameInfo() : nullptr) {
        const auto at = std::find(betList.begin(), betList.end(), info->bet);
        // With bets of 2, 10 and 100, a ledger bet of 10 gives index 1. A bet of 50 is not in the
        // list, so the index stays; the ledger's bet is left as it is either way.
        if (at != betList.end()) betIndex_ = static_cast<int>(at - betList.begin());
    }
    // A shorter list keeps the index inside it.
    betIndex_ = std::clamp(betIndex_, 0, std::max(0, static_cast<int>(betList.size()) - 1));
    RefreshBet();
}

void BaseSlotGameUI::RaiseBet() { SetBet(betIndex_ + 1); }
void BaseSlotGameUI::LowerBet() { SetBet(betIndex_ - 1); }

void BaseSlotGameUI::MaxBet() {
    SetBet(static_cast<int>(betList.size()) - 1);
    if (!slot || !slot->lineManager) return;
    // Lines go on even when the bet was refused; the line manager refuses what it must.
    LineManager& lines = *slot->lineManager;
    // The current index is read anew on each pass, so a switch that moves it is followed by the
    // next one.
    for (int i = 0; i < kMaxBetLines; ++i) lines.SwitchLine(lines.currentIndex(), true, false, false);
}

void BaseSlotGameUI::EnableNextLine() {
    if (slot && slot->lineManager) slot->lineManager->EnableNextLine();
}

void BaseSlotGameUI::DisableCurrentLine() {
    if (slot && slot->lineManager) slot->lineManager->DisableCurrentLine();
}

}  // namespace RavvelFramework
