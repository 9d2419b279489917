#include "themed/game/tesk.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_fades.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/reels/reel_info.h"
#include "engine/symbols/symbol.h"
#include "engine/util/util.h"
#include "themed/game/shop_reason.h"
#include "themed/popups/tween_sprite.h"
#include "themed/scene_names.h"

namespace Corvala::Slot {

using RavvelFramework::Ravvel;

namespace {

// How long a machine opened with bonus rounds owed shows itself before the first begins.
constexpr float kResumeWait = 1.f;

// The hand-over of one bonus round: it holds the machine until the player has
// seen the round's result, then waits in the bonus round until it ends.
class BonusHandOver : public RavvelFramework::SlotEvent {
public:
    explicit BonusHandOver(Platform::Weak<Tesk> game) : game_(game) {}

    void Activate() override { Update(); }
    void Update() override {
        if (begun_ || isDeactivated) return;
        Tesk* game = game_.Get();
        if (!game) {
            SlotEvent::Deactivate();
            return;
        }
        if (!game->BonusRoundMayBegin()) return;
        begun_ = true;
        game->HandOver(*this);
    }
    void Deactivate() override {
        SlotEvent::Deactivate();
        if (Tesk* game = game_.Get()) game->OnHandOverEnded();
    }

private:
    Platform::Weak<Tesk> game_;
    bool begun_ = false;
};

// Holds the machine before a round that spins by itself: at least `least`
// seconds, then while the machine is covered (the pay table, a shop) or,
// up to `most` seconds, while the last round's wins play back.
class ForcedSpinWait : public RavvelFramework::SlotEvent {
public:
    ForcedSpinWait(Platform::Weak<Tesk> game, float least, float most) : game_(game), least_(least), most_(most) {}

    void Update() override {
        if (isDeactivated) return;
        waited_ += Platform::Time().deltaTime();
        Tesk* game = game_.Get();
        if (!game || !game->slot) {
            Deactivate();
            return;
        }
        if (waited_ < least_ || Platform::Scenes().IsCovered(game->gameObject())) return;
        if (game->slot->isPlayingBack() && waited_ < most_) return;
        Deactivate();
    }
    void Lengthen(float least) { least_ = std::max(least_, waited_ + least); }

private:
    Platform::Weak<Tesk> game_;
    float least_, most_;
    float waited_ = 0.f;
};

}  // namespace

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
        // Written down before the round's save, which keeps it.
        if (keepsProgress) recorder_.Attach(*slot);
        // The level check first, so the save holds the new level.
        connections_.Listen(cb.onRoundComplete, [this] { CheckLevelUp(); });
        connections_.Listen(cb.onRoundComplete, [this] { Save(); });
        // The round's bonus rounds wait for its playback, which starts after this.
        connections_.Listen(cb.onRoundComplete, [this] {
            bonusShown_ = false;
            QueueHandOver();
        });
        connections_.Listen(cb.onActivated, [this] {
            activated_ = true;
            ResumeBonusRounds();
        });
        // Free spins play by themselves, after their announcement and each after the last one's result.
        connections_.Listen(cb.onSlotModeChange, [this](const RavvelFramework::SlotModeInfo&) {
            if (slot && slot->currentMode() && slot->currentMode()->forcePlay) HoldForcedSpin(kForcedAnnounceWait);
        });
        connections_.Listen(cb.onRoundStart, [this] {
            if (slot && slot->currentMode() && slot->currentMode()->forcePlay)
                HoldForcedSpin(turbo_ ? kTurboLeastWait : kForcedLeastWait);
        });
        connections_.Listen(cb.onReelStart, [this](const RavvelFramework::ReelInfo& info) { OnReelStart(info); });
        connections_.Listen(cb.onHitPaid, [this](RavvelFramework::HitInfo& info) { OnHitPaid(info); });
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
    recorder_.Detach();
    connections_.DisconnectAll();
}

void Tesk::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(slot);
    map.Remap(cg);
    map.Remap(mold);
    map.RemapEach(assets.audio);
    map.Remap(assets.particlePay);
    map.RemapEach(assets.particlePrize);
    map.Remap(assets.particleFreeSpin);
    map.RemapEach(assets.tweens.banners);
    map.Remap(assets.tweens.effectMoney);
    map.Remap(assets.tweens.effectBalloon);
    map.Remap(assets.tweens.effectLineAmount);
    map.Remap(assets.tweens.queue);
    map.Remap(assets.tweens.record);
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
    // A press while an event holds the machine (a bonus round waiting, a level-up) asks for no
    // spin: it only cuts the playback short, whatever the balance.
    const bool idle = slot->state() == Ravvel::State::Idle && !slot->isLocked();
    if ((idle || resting) && !setting.allowDebt &&
        ledger.balance < ledger.roundCost()) {
        LeaveShopReason(NotEnoughForSpin(ledger.roundCost()));
        Platform::Scenes().Load(SceneNames::kCoinShop, Platform::LoadMode::Additive);
        assets.Play(TeskSound::Beep);
        return;
    }
    if (resting)
        slot->StartRound();
    else
        slot->Play();
}

void Tesk::HoldForcedSpin(float least) {
    if (!slot) return;
    // One wait at a time: a mode that comes in with its round waits for the longer.
    if (const auto pending = std::dynamic_pointer_cast<ForcedSpinWait>(forcedWait_.lock());
        pending && !pending->isDeactivated) {
        pending->Lengthen(least);
        return;
    }
    forcedWait_ = slot->AddEvent(std::make_shared<ForcedSpinWait>(Platform::Weak<Tesk>(this), least,
                                                                  turbo_ ? kTurboMostWait : kForcedMostWait));
}

void Tesk::SetTurbo(bool on) {
    if (turbo_ == on) return;
    turbo_ = on;
    if (keepsProgress && Platform::Runtime::HasCurrent() && !Platform::Prefs().IsReadOnly())
        StoreTurbo(Platform::Prefs(), on);
    ApplyTurbo();
    onTurboChanged.Raise();
}

// The next spin takes it; the one under way runs as it began.
void Tesk::ApplyTurbo() {
    if (slot) slot->spinPace = turbo_ ? kTurboPace : 1.f;
}

void Tesk::OnReelStart(const RavvelFramework::ReelInfo& info) {
    if (info.isFirstReel() && slot && slot->lineManager) AddExp(slot->lineManager->currentIndex());
}

namespace {
bool IsBonusHit(const RavvelFramework::HitInfo& info) {
    return info.hitSymbol && info.hitSymbol->payType == RavvelFramework::PayType::Custom;
}
}  // namespace

// Experience and bonus rounds come with the pay: a press that cuts the display short loses neither.
void Tesk::OnHitPaid(RavvelFramework::HitInfo& info) {
    AddExp(info.hitChains);
    if (IsBonusHit(info)) bonusRoundsOwed_ = RavvelFramework::Util::SaturatedAdd(bonusRoundsOwed_, 1);
}

void Tesk::OnProcessHit(RavvelFramework::HitInfo& info) {
    if (IsBonusHit(info)) bonusShown_ = true;
}

bool Tesk::BonusRoundMayBegin() const { return bonusShown_ || !slot || !slot->isPlayingBack(); }

void Tesk::QueueHandOver() {
    if (handOverQueued_ || bonusRoundsOwed_ <= 0 || !slot) return;
    handOverQueued_ = true;
    slot->AddEvent(std::make_shared<BonusHandOver>(Platform::Weak<Tesk>(this)));
}

void Tesk::HandOver(RavvelFramework::SlotEvent& handOver) {
    bonusRoundDone_ = false;
    if (onHandOver.ListenerCount() > 0) {
        onHandOver.Raise(handOver);
        return;
    }
    handOver.Deactivate();
}

void Tesk::OnHandOverEnded() {
    handOverQueued_ = false;
    // A hand-over that ended without its round (no bonus machine) cannot be played later either.
    if (!bonusRoundDone_) OnBonusRoundPlayed();
    bonusRoundDone_ = false;
    QueueHandOver();
}

void Tesk::AddBonusPay(int amount) {
    if (!slot || !slot->gameInfo()) return;
    bonusPayUnkept_ = RavvelFramework::Util::SaturatedAdd(bonusPayUnkept_, amount);
    slot->gameInfo()->AddBalance(amount, nullptr);
}

void Tesk::OnBonusRoundPlayed() {
    recorder_.AddBonusRound(bonusPayUnkept_);
    bonusRoundDone_ = true;
    bonusPayUnkept_ = 0;
    bonusRoundsOwed_ = std::max(0, bonusRoundsOwed_ - 1);
    Save();
}

OwedRounds Tesk::Owed() {
    if (slot && slot->gameInfo()) {
        const RavvelFramework::GameInfo& ledger = *slot->gameInfo();
        owedSeen_.freeSpins = ledger.freeSpins;
        owedSeen_.bonuses = ledger.bonuses;
        owedSeen_.bet = std::max(1, ledger.bet);
        owedSeen_.lines = std::max(1, slot->lineManager ? slot->lineManager->currentIndex() : 1);
    }
    OwedRounds owed = owedSeen_;
    owed.bonusRounds = bonusRoundsOwed_;
    return owed.any() ? owed : OwedRounds{};
}

void Tesk::Resume(const OwedRounds& owed) {
    resumedLines_.reset();
    bonusRoundsOwed_ = owed.bonusRounds;
    if (!owed.any() || !slot || !slot->gameInfo()) return;
    RavvelFramework::GameInfo& ledger = *slot->gameInfo();
    ledger.freeSpins = owed.freeSpins;
    ledger.bonuses = owed.bonuses;
    ledger.bet = owed.bet;
    resumedLines_ = owed.lines;
    resumingBonus_ = bonusRoundsOwed_ > 0;
    ResumeBonusRounds();
}

// Owed bonus rounds begin a moment after the machine has shown itself.
void Tesk::ResumeBonusRounds() {
    if (!resumingBonus_ || !activated_ || !slot) return;
    resumingBonus_ = false;
    slot->AddEvent(RavvelFramework::Util::Sequence(kResumeWait, {}, {}));
    QueueHandOver();
}

void Tesk::AddExp(int amount) {
    // Held at the largest int: a machine file's huge chains cannot wrap it negative.
    data.exp = RavvelFramework::Util::SaturatedAdd(data.exp, amount);
    onLevelRecordChanged.Raise();
}

void Tesk::CheckLevelUp() {
    if (data.exp < data.expNext) return;
    data.lv = RavvelFramework::Util::SaturatedAdd(data.lv, 1);
    data.exp = 0;
    data.expNext = DoubledRequirement(data.expNext);
    onLevelRecordChanged.Raise();
    if (!slot) return;
    rewardOwed_ += kLevelUpReward;
    Platform::Weak<Tesk> self = this;
    slot->AddEvent(RavvelFramework::Util::Sequence(kLevelUpTime, [self] {
        if (!self || !self->slot || !self->slot->gameInfo()) return;
        QueueBanner(self->assets.tweens, TeskBanner::WinSpecial, "Level Up!");
        self->rewardOwed_ -= kLevelUpReward;
        self->onLevelReward.Raise();
        if (!self || !self->slot || !self->slot->gameInfo()) return;
        self->slot->gameInfo()->AddBalance(kLevelUpReward, nullptr);
    }));
    onLevelUp.Raise(data.lv);
}

void Tesk::Save() { Save(std::string(kSaveId)); }
void Tesk::Load() { Load(std::string(kSaveId)); }

// The ledger is the balance while the machine lives; after it, the last one seen.
void Tesk::Save(const std::string& id) {
    if (!keepsProgress || !loaded_ || !Platform::Runtime::HasCurrent()) return;
    if (slot && slot->gameInfo()) data.balance = slot->gameInfo()->balance;
    CorvalaSlotData saved = data;
    saved.balance = RavvelFramework::Util::SaturatedAdd(saved.balance, rewardOwed_);
    // A bonus round cut off mid-way is owed again, so its wins so far are not kept.
    saved.balance = RavvelFramework::Util::SaturatedAdd(saved.balance, -bonusPayUnkept_);
    saved.machine = machine;
    saved.owed = Owed();
    if (id == kSaveId && saved_ == saved && !recorder_.unsaved()) {
        retrying_ = false;
        return;
    }
    Platform::PreferenceStore& store = Platform::Prefs();
    // Nothing to retry on a store opened read-only; the screen says progress is not saved.
    if (store.IsReadOnly()) return;
    // Only what reached the file counts as saved: a failed commit is tried again.
    Platform::Weak<Tesk> self = this;
    if (id == kSaveId) retrying_ = true;
    // The round's history and the figures go in the same commit as its balance.
    std::uint64_t recorded = 0;
    const bool kept = store.Transaction([&] {
        Corvala::Slot::Save(store, saved, id);
        recorded = recorder_.Store(store, machine, id);
    });
    if (kept && id == kSaveId)
        store.WhenKept([self, saved, recorded] {
            if (!self) return;
            self->saved_ = saved;
            self->recorder_.Kept(recorded);
            self->retrying_ = false;
        });
}

void Tesk::Load(const std::string& id) {
    if (!keepsProgress || !slot || !slot->gameInfo()) return;
    // Until the lobby gives a first run its coins, the machine does. A
    // stored value that could not be kept aside is never saved over.
    loaded_ = LoadOrStart(Platform::Prefs(), data, id);
    turbo_ = StoredTurbo(Platform::Prefs());
    ApplyTurbo();
    recorder_.Load(Platform::Prefs(), machine, id);
    slot->gameInfo()->balance = data.balance;
    // Free spins and bonus rounds won and not played resume at their bet and lines.
    Resume(StoredOwed(Platform::Prefs(), machine, id));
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
    // The back key goes to the top overlay: the machine's own close here, the
    // item shop and the pay table hear it on onBackWhileCovered, any other
    // (the coin shop) takes the key itself.
    Platform::SceneManager& scenes = Platform::Scenes();
    if (!scenes.IsCovered(gameObject())) {
        scenes.Load(SceneNames::kLobby);  // the scene saves as it goes
    } else {
        onBackWhileCovered.Raise();
    }
}

}  // namespace Corvala::Slot
