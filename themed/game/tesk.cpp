#include "themed/game/tesk.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tween_shortcuts.h"
#include "platform/ui/canvas_group.h"
#include "engine/hits/hit_info.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/reels/reel_info.h"
#include "engine/symbols/symbol.h"
#include "engine/util/util.h"
#include "themed/bonus/tesk_bonus_game.h"
#include "themed/popups/tween_sprite.h"
#include "themed/shop/tesk_shop.h"
#include "themed/view/tesk_ui.h"

namespace Corvala::Slot {

using RavvelFramework::Ravvel;

Platform::AudioSource* Tesk::Assets::operator[](TeskSound id) const {
    return audio[static_cast<std::size_t>(id)].Get();
}

void Tesk::Assets::Play(TeskSound id) const {
    Platform::AudioSource* source = (*this)[id];
    if (!source) return;
    // Frames count from 1, so the zeroed record never matches.
    const std::int64_t frame = Platform::Time().frameCount() + 1;
    std::int64_t& started = startedOnFrame_[static_cast<std::size_t>(id)];
    if (started == frame) return;
    started = frame;
    source->PlayOneShot(source->clip);
}

void Tesk::Assets::Stop(TeskSound id) const {
    if (Platform::AudioSource* source = (*this)[id]) source->Stop();
}

void Tesk::Awake() {
    if (slot) {
        Ravvel::Callbacks& cb = slot->callbacks;
        // The level check first, so the save holds the new level.
        connections_.Listen(cb.onRoundComplete, [this] { CheckLevelUp(); });
        connections_.Listen(cb.onRoundComplete, [this] { Save(); });
        connections_.Listen(cb.onReelStart, [this](const RavvelFramework::ReelInfo& info) { OnReelStart(info); });
        connections_.Listen(cb.onProcessHit, [this](RavvelFramework::HitInfo& info) { OnProcessHit(info); });
        // A stake, a reward or a purchase is kept at once: leaving or a crash
        // before the round ends neither refunds nor loses it. A hit's pay is
        // kept with its round.
        connections_.Listen(cb.onAddBalance, [this](const RavvelFramework::BalanceInfo& info) {
            if (!info.hitInfo) Save();
        });
    }
    if (keepsProgress) connections_.Listen(Platform::Runtime::Current().onQuit, [this] { Save(); });
    Initialize();
}

void Tesk::OnDestroy() {
    Save();
    connections_.DisconnectAll();
}

void Tesk::Initialize() {
    if (mold) mold->SetActive(false);
    if (!cg || (slot && slot->debug.skipIntro)) return;
    cg->alpha = 0.f;
    Platform::Alpha(*cg, 1.f, transitionTime * 0.5f).SetDelay(transitionTime * 0.5f);
}

void Tesk::Play() {
    if (!slot || !slot->gameInfo()) return;
    const RavvelFramework::GameInfo& ledger = *slot->gameInfo();
    // A machine that leaves its rounds to be started (the bonus machine does)
    // rests between them in NotStarted with nothing queued.
    const bool resting = slot->state() == Ravvel::State::NotStarted && !slot->isLocked();
    if ((slot->state() == Ravvel::State::Idle || resting) && !setting.allowDebt &&
        ledger.balance < ledger.roundCost()) {
        Platform::Scenes().Load("Shop", Platform::LoadMode::Additive);
        assets.Play(TeskSound::Beep);
        return;
    }
    if (resting)
        slot->StartRound();
    else
        slot->Play();
}

void Tesk::OnReelStart(const RavvelFramework::ReelInfo& info) {
    if (info.isFirstReel() && slot && slot->lineManager) AddExp(slot->lineManager->currentIndex());
}

void Tesk::OnProcessHit(RavvelFramework::HitInfo& info) {
    AddExp(info.hitChains);
    if (!slot || !info.hitSymbol || info.hitSymbol->payType != RavvelFramework::PayType::Custom) return;
    Platform::Weak<TeskBonusGame> bonus = bonusGame;
    slot->AddEvent(std::make_shared<RavvelFramework::SlotEvent>([bonus](RavvelFramework::SlotEvent& handOver) {
        if (bonus)
            bonus->Activate(handOver);
        else
            handOver.Deactivate();
    }));
}

void Tesk::AddExp(int amount) {
    // Held at the largest int: a machine file's huge chains cannot wrap it negative.
    data.exp = RavvelFramework::Util::SaturatedAdd(data.exp, amount);
    if (ui) ui->RefreshExp();
}

void Tesk::CheckLevelUp() {
    if (data.exp < data.expNext) return;
    data.lv = RavvelFramework::Util::SaturatedAdd(data.lv, 1);
    data.exp = 0;
    data.expNext = DoubledRequirement(data.expNext);
    if (ui) ui->RefreshExp();
    if (!slot) return;
    rewardOwed_ += kLevelUpReward;
    Platform::Weak<Tesk> self = this;
    slot->AddEvent(RavvelFramework::Util::Sequence(kLevelUpTime, [self] {
        if (!self || !self->slot || !self->slot->gameInfo()) return;
        if (TweenSprite* banner = self->assets.tweens.banner(TeskBanner::WinSpecial)) ShowBanner(*banner, "Level Up!");
        self->rewardOwed_ -= kLevelUpReward;
        self->slot->gameInfo()->AddBalance(kLevelUpReward, nullptr);
    }));
}

void Tesk::Save() { Save(std::string(kSaveId)); }
void Tesk::Load() { Load(std::string(kSaveId)); }

// The ledger is the balance while the machine lives; after it, the last one seen.
void Tesk::Save(const std::string& id) {
    if (!keepsProgress || !loaded_ || !Platform::Runtime::HasCurrent()) return;
    if (slot && slot->gameInfo()) data.balance = slot->gameInfo()->balance;
    CorvalaSlotData saved = data;
    saved.balance = RavvelFramework::Util::SaturatedAdd(saved.balance, rewardOwed_);
    if (id == kSaveId && saved_ == saved) {
        retrying_ = false;
        return;
    }
    Platform::PreferenceStore& store = Platform::Prefs();
    // Nothing to retry on a store opened read-only; the screen says progress is not saved.
    if (store.IsReadOnly()) return;
    // Only what reached the file counts as saved: a failed commit is tried again.
    Platform::Weak<Tesk> self = this;
    if (id == kSaveId) retrying_ = true;
    if (Corvala::Slot::Save(store, saved, id) && id == kSaveId)
        store.WhenKept([self, saved] {
            if (!self) return;
            self->saved_ = saved;
            self->retrying_ = false;
        });
}

void Tesk::Load(const std::string& id) {
    if (!keepsProgress || !slot || !slot->gameInfo()) return;
    // Until the lobby gives a first run its coins, the machine does. A
    // stored value that could not be kept aside is never saved over.
    loaded_ = LoadOrStart(Platform::Prefs(), data, id);
    slot->gameInfo()->balance = data.balance;
}

void Tesk::DeleteSave(const std::string& id) {
    if (keepsProgress) Corvala::Slot::DeleteSave(Platform::Prefs(), id);
}

void Tesk::Update() {
    if (!keepsProgress) return;
    // Progress the store refused is tried again now and then.
    if (retrying_ && (retryIn_ -= Platform::Time().deltaTime()) <= 0.f) {
        retryIn_ = kRetryTime;
        Save();
    }
    const Platform::InputState& in = Platform::Input();
    if (!in.GetKeyDown(Platform::Key::Escape) && !in.GetButtonDown(Platform::PadButton::Back) &&
        !in.GetButtonDown(Platform::PadButton::B))
        return;
    // The back key closes what is open over the machine first; the coin shop scene closes itself.
    if (Platform::Scenes().IsLoaded("Shop")) return;
    if (shop && shop->isOpen())
        shop->Deactivate();
    else if (ui && ui->payTableOpen())
        ui->TogglePayTable();
    else
        Platform::Scenes().Load("Lobby");  // the scene saves as it goes
}

}  // namespace Corvala::Slot
