#include "themed/view/machine_view.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "engine/hits/hit_info.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/reels/reel_info.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol.h"
#include "engine/util/util.h"

namespace Corvala::Slot {

using RavvelFramework::HitInfo;
using RavvelFramework::PayType;
using RavvelFramework::ReelInfo;

void MachineView::Awake() {
    if (slot)
        connections_.Listen(slot->callbacks.onAddBalance, [this](const RavvelFramework::BalanceInfo& info) {
            if (info.amount > 0) ShowWin(roundWin + info.amount);
            if (slot && slot->gameInfo()) progress.balance = slot->gameInfo()->balance;
            if (info.amount < 0) PlaySound(TeskSound::Pay, 0.6f);
            // The stake is kept as it is taken: leaving or a crash mid-spin neither refunds nor loses it.
            if (info.amount < 0 && !info.hitInfo) SaveProgress();
        });
    const std::pair<Platform::Weak<Platform::Button>*, void (MachineView::*)()> presses[] = {
        {&spinButton, &MachineView::PressPlay},         {&betUpButton, &MachineView::RaiseBet},
        {&betDownButton, &MachineView::LowerBet},       {&maxBetButton, &MachineView::MaxBet},
        {&linesUpButton, &MachineView::EnableNextLine}, {&linesDownButton, &MachineView::DisableCurrentLine},
        {&payTableButton, &MachineView::OpenPayTable},  {&payTableCloseButton, &MachineView::ClosePayTable},
    };
    for (const auto& [button, press] : presses)
        if (*button) connections_.Listen((*button)->onClick, [this, press = press] { (this->*press)(); });
    if (keepsProgress) connections_.Listen(Platform::Runtime::Current().onQuit, [this] { SaveProgress(); });
    BaseSlotGameUI::Awake();
}

void MachineView::OnDestroy() {
    SaveProgress();
    BaseSlotGameUI::OnDestroy();
}

void MachineView::LoadProgress() {
    if (!keepsProgress || !slot || !slot->gameInfo()) return;
    Platform::PreferenceStore& store = Platform::Prefs();
    // Until the lobby gives a first run its coins, the machine does.
    const std::string balanceKey = ProgressKey(kSaveId, SavedKeys::Balance);
    if (!store.HasKey(balanceKey)) store.SetInt(balanceKey, kFirstRunBalance);
    Load(store, progress);
    slot->gameInfo()->balance = progress.balance;
    progressLoaded_ = true;
}

// The ledger is the balance while the machine lives; after it, the last one seen.
void MachineView::SaveProgress() {
    if (!progressLoaded_ || !Platform::Runtime::HasCurrent()) return;
    if (slot && slot->gameInfo()) progress.balance = slot->gameInfo()->balance;
    Save(Platform::Prefs(), progress);
}

void MachineView::Initialize() {
    // Before the panel shows the balance; the first round is queued, not yet charged.
    LoadProgress();
    BaseSlotGameUI::Initialize();
    // The machine's first round is queued by now, so the panel's own line
    // switch would be refused: the game's lines go on at once.
    if (!slot || !slot->lineManager) return;
    RavvelFramework::LineManager& lines = *slot->lineManager;
    for (int i = lines.currentIndex(); i < kStartLines; ++i) lines.SwitchLine(i, true, true, true);
}

void MachineView::PlaySound(TeskSound sound, float volume, float pitch) {
    if (effects) effects->PlayOneShot(TeskSoundName(sound), volume, pitch);
}

void MachineView::OnRoundStart() {
    BaseSlotGameUI::OnRoundStart();
    ShowWin(0);
}

void MachineView::ShowWin(int amount) {
    roundWin = amount;
    if (winText) winText->text = roundWin > 0 ? fmt::format("{}", roundWin) : "";
}

void MachineView::OnReelStart(const ReelInfo& info) {
    BaseSlotGameUI::OnReelStart(info);
    if (info.isFirstReel()) PlaySound(TeskSound::Spin);
}

void MachineView::OnReelStop(const ReelInfo& info) {
    BaseSlotGameUI::OnReelStop(info);
    // Each reel lands a little higher than the one before, a rising run of thuds.
    PlaySound(TeskSound::ReelStop, 0.8f, 1.f + 0.05f * static_cast<float>(info.reel ? info.reel->index : 0));
}

void MachineView::OnProcessHit(HitInfo& hit) {
    BaseSlotGameUI::OnProcessHit(hit);
    if (!hit.hitSymbol) return;
    TeskSound sound = TeskSound::WinSmall;
    if (hit.hitSymbol->payType != PayType::Normal)
        sound = TeskSound::WinSpecial;
    else if (hit.hitChains >= 5)
        sound = TeskSound::WinBig;
    else if (hit.hitChains == 4)
        sound = TeskSound::WinMedium;
    PlaySound(sound);
    if (hit.hitSymbol->payType == PayType::Normal) Celebrate(hit);
}

void MachineView::OnRoundComplete() {
    BaseSlotGameUI::OnRoundComplete();
    SaveProgress();
    if (slot && slot->gameInfo() && slot->gameInfo()->roundHits == 0) PlaySound(TeskSound::Lose, 0.7f);
}

bool MachineView::SetBet(int index) {
    const bool accepted = BaseSlotGameUI::SetBet(index);
    PlaySound(accepted ? TeskSound::Bet : TeskSound::Beep);
    return accepted;
}

void MachineView::EnableNextLine() {
    const bool switched = slot && slot->lineManager && slot->lineManager->EnableNextLine();
    PlaySound(switched ? TeskSound::Bet : TeskSound::Beep);
}

void MachineView::DisableCurrentLine() {
    const bool switched = slot && slot->lineManager && slot->lineManager->DisableCurrentLine();
    PlaySound(switched ? TeskSound::Bet : TeskSound::Beep, 1.f, switched ? 0.8f : 1.f);
}

void MachineView::Celebrate(const HitInfo& hit) {
    // 2 a cell for three in a row, 9 for four, 28 for five.
    const int chains = std::max(hit.hitChains, 2);
    const int amount = (chains - 2) * (chains - 2) * (chains - 2) + 1;
    for (const RavvelFramework::SymbolHolder* holder : hit.hitHolders) {
        if (!holder) continue;
        for (Platform::ParticleSystem* system : {winGlows.Get(), winSparkles.Get()}) {
            if (!system) continue;
            // World space: moving on to the next cell leaves this burst where it is.
            const glm::vec2 centre = Platform::WorldRect(holder->transform()).center();
            system->transform().SetPosition({centre, system->transform().position().z});
            RavvelFramework::Util::Emit(*system, amount);
        }
    }
}

void MachineView::PressPlay() {
    if (!slot || !slot->isInitialized() || payTableOpen()) return;
    // A machine that leaves its rounds to be started (the bonus machine
    // does) rests between them with nothing queued: a press starts one.
    if (slot->state() == RavvelFramework::Ravvel::State::NotStarted && !slot->isLocked())
        slot->StartRound();
    else
        slot->Play();
}

bool MachineView::payTableOpen() const { return payTablePage && payTablePage->activeSelf(); }

void MachineView::Select(Platform::Button* button) {
    if (auto* events = world().FindComponent<Platform::EventSystem>()) events->SetSelectedGameObject(button);
}

void MachineView::OpenPayTable() {
    if (!payTablePage) return;
    PlaySound(TeskSound::Click);
    payTablePage->SetActive(true);
    if (panelButtons) panelButtons->interactable = false;
    Select(payTableCloseButton.Get());
}

void MachineView::ClosePayTable() {
    if (!payTableOpen()) return;
    PlaySound(TeskSound::Click);
    payTablePage->SetActive(false);
    if (panelButtons) panelButtons->interactable = true;
    Select(payTableButton.Get());
}

void MachineView::Update() {
    // A click or tap off the buttons is a press of play too.
    const Platform::InputState& in = Platform::Input();
    if (playOnAnyClick && in.GetPointerUp()) {
        auto* events = world().FindComponent<Platform::EventSystem>();
        if (!events || !events->SelectableAt(in.pointerPosition())) PressPlay();
    }
}

}  // namespace Corvala::Slot
