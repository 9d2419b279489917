/*
 * Runs the machine's screen: takes presses and keys, turns the machine's callbacks into text,
 * sound, particles and popups, and keeps the balance read-out counting. A press to play ends in
 * PressPlay, which hands it to tesk unless the machine is covered or autoplay takes it. Money
 * arrives through OnAddBalance, which starts a tween on lastBalance_; Update writes that number to
 * the text. Round totals and free-spin captions are parked in pendingTotal_ and pendingAnnounce_
 * until Update finds playback over and the machine unlocked. Awake wires the buttons that are set
 * by then.
 */
#include "themed/view/tesk_ui.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/number_text.h"
#include "platform/particles/particle_system.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/ui_rect.h"
#include "platform/scene/world.h"
#include "platform/store/preference_store.h"
#include "platform/tween/motion.h"
#include "platform/tween/tween_to.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fades.h"
#include "engine/effects/slot_effect_manager.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/reel.h"
#include "engine/reels/reel_info.h"
#include "engine/reels/symbol_holder.h"
#include "engine/symbols/symbol.h"
#include "engine/util/util.h"
#include "themed/autoplay/autoplay.h"
#include "themed/bonus/tesk_bonus_game.h"
#include "themed/popups/banners.h"
#include "themed/popups/popup_effects.h"
#include "themed/item_shop/tesk_shop.h"
#include "themed/scene_names.h"
#include "themed/view/reward_coins.h"

namespace Corvala::Slot {

using RavvelFramework::HitInfo;
using RavvelFramework::PayType;
using RavvelFramework::ReelInfo;

namespace {

constexpr float kTintIn = 0.6f, kTintOut = 2.f;
constexpr glm::vec4 kUntinted{1.f};

// Popups go under the popups' own holder (which hides them while an overlay
// covers the machine), else under `fallback`.
Platform::Transform& PopupsOf(const Platform::Component& effect, Platform::Transform& fallback) {
    Platform::Transform* holder = effect.transform().parent();
    return holder ? *holder : fallback;
}

// Runs a colour through `gradient` over `duration`.
void TintThrough(Platform::Image& image, const Platform::Gradient& gradient, float duration) {
    Platform::Weak<Platform::Image> target = &image;
    // t runs from 0 to 1, and the gradient is copied into the setter, as the tween goes on after
    // this call returns. Making the image the tween's target lets TintFreeSpin stop it with
    // KillAll.
    Platform::To<float>([] { return 0.f; },
                        [target, gradient](float t) {
                            if (target) target->color = gradient.Evaluate(t);
                        },
                        1.f, duration)
        .SetTarget(image);
}

}  // namespace

void TeskUI::Awake() {
    // Buttons whose press is one plain method; an unset one is skipped. The pay table's own close
    // button shares the toggle with the panel's button.
    const std::pair<Platform::Weak<Platform::Button>*, void (TeskUI::*)()> presses[] = {
        {&buttonPlay, &TeskUI::ClickPlay},          {&betUpButton, &TeskUI::RaiseBet},
        {&betDownButton, &TeskUI::LowerBet},        {&maxBetButton, &TeskUI::MaxBet},
        {&linesUpButton, &TeskUI::EnableNextLine},  {&linesDownButton, &TeskUI::DisableCurrentLine},
        {&payTableButton, &TeskUI::TogglePayTable}, {&payTableCloseButton, &TeskUI::TogglePayTable},
        {&backgroundButton, &TeskUI::SwitchBG},     {&itemShopButton, &TeskUI::OpenItemShop},
        {&turboButton, &TeskUI::ToggleTurbo},
    };
    for (const auto& [button, press] : presses)
        if (*button) connections_.Listen((*button)->onClick, [this, press = press] { (this->*press)(); });
    if (musicButton) connections_.Listen(musicButton->onClick, [this] { ToggleMute(SavedKeys::Bgm); });
    if (soundButton) connections_.Listen(soundButton->onClick, [this] { ToggleMute(SavedKeys::Sfx); });
    if (lobbyButton)
        connections_.Listen(lobbyButton->onClick, [this] {
            PlaySound(TeskSound::Click);
            Platform::Scenes().Load(SceneNames::kLobby);
        });
    if (tesk) {
        connections_.Listen(tesk->onLevelRecordChanged, [this] { RefreshExp(); });
        connections_.Listen(tesk->onTurboChanged, [this] { RefreshTurboButton(); });
        // Remembers where the level stands on screen, so that the reward's coins, sent off in
        // OnAddBalance, fly from there and not from the canvas centre.
        connections_.Listen(tesk->onLevelReward, [this] {
            if (textLevel) coinsFrom_ = Platform::WorldRect(textLevel->transform()).center();
        });
        // The back key closes the pay table when it is the top overlay.
        connections_.Listen(tesk->onBackWhileCovered, [this] {
            if (payTableOpen() && !Platform::Scenes().IsCovered(*payTable)) TogglePayTable();
        });
    }
    BaseSlotGameUI::Awake();
}

void TeskUI::OnEnable() {
    // Panels that share the music do not restart it.
    Platform::AudioSource* music = tesk ? tesk->assets[TeskSound::Bgm] : nullptr;
    if (music && !music->isPlaying()) music->Play();
}

void TeskUI::OnDestroy() {
    connections_.DisconnectAll();
    BaseSlotGameUI::OnDestroy();
}

// Each reference held here has to pass through the map, or a cloned screen would keep pointing at
// the first one's objects. One added to the class needs its own line.
void TeskUI::RemapReferences(const Platform::CloneMap& map) {
    BaseSlotGameUI::RemapReferences(map);
    map.Remap(tesk);
    map.Remap(bonusGame);
    map.Remap(itemShop);
    map.Remap(autoplay);
    map.Remap(itemShopButton);
    map.Remap(textLevel);
    map.Remap(textExp);
    map.Remap(winText);
    map.Remap(background);
    map.Remap(highlightFreeSpin);
    map.Remap(backgroundSlot);
    map.Remap(sliderExp);
    map.Remap(payTable);
    map.RemapEach(BGs);
    for (auto* button :
         {&buttonPlay, &betUpButton, &betDownButton, &maxBetButton, &linesUpButton, &linesDownButton, &payTableButton,
          &payTableCloseButton, &backgroundButton, &lobbyButton, &musicButton, &soundButton, &turboButton})
        map.Remap(*button);
    map.Remap(panelButtons);
    map.Remap(lineAmount_);
}

Platform::AudioMixer& TeskUI::Mixer() const { return mixer ? *mixer : Platform::Runtime::Current().mixer; }

// Linear in decibels: 1 gives 0 dB, 0.5 half of kSilentDecibels and 0 the whole of it. Values
// outside 0 to 1 are clamped, so nothing is boosted.
float TeskUI::VolumeDecibels(float value) {
    return Platform::AudioMixer::kSilentDecibels * (1.f - std::clamp(value, 0.f, 1.f));
}

void TeskUI::volumeMaster(float value) { Mixer().SetFloat("VolumeMaster", VolumeDecibels(value)); }
void TeskUI::volumeBGM(float value) { Mixer().SetFloat("VolumeBGM", VolumeDecibels(value)); }
void TeskUI::volumeSE(float value) { Mixer().SetFloat("VolumeSE", VolumeDecibels(value)); }

void TeskUI::ApplyMute(const SavedKey& key) {
    ApplyStoredMute(Mixer(), Platform::Prefs(), key);
    // The key is told by its address, so callers must pass SavedKeys::Bgm itself and not a copy.
    // The music's gain is renewed here, as it may be playing already.
    if (&key == &SavedKeys::Bgm)
        if (Platform::AudioSource* music = tesk ? tesk->assets[TeskSound::Bgm] : nullptr) music->RefreshGain();
    RefreshMuteButtons();
}

void TeskUI::ToggleMute(const SavedKey& key) {
    // With nothing stored the switch counts as unmuted, so a first press mutes. The new value is
    // stored before ApplyMute, which reads it back from the store.
    const bool muted = StoredMute(Platform::Prefs(), key).value_or(false);
    StoreMute(Platform::Prefs(), key, !muted);
    ApplyMute(key);
    PlaySound(TeskSound::Click);
}

void TeskUI::RefreshMuteButtons() {
    // A muted switch shows greyed out.
    const std::pair<Platform::Weak<Platform::Button>*, const SavedKey*> switches[] = {{&musicButton, &SavedKeys::Bgm},
                                                                                      {&soundButton, &SavedKeys::Sfx}};
    for (const auto& [button, key] : switches)
        if (*button && (*button)->targetGraphic)
            (*button)->targetGraphic->color =
                StoredMute(Platform::Prefs(), *key).value_or(false) ? glm::vec4(0.45f, 0.45f, 0.5f, 1.f) : kUntinted;
}

void TeskUI::RefreshTurboButton() {
    if (!turboButton) return;
    // Off greyed as a muted switch, its caption dimmed; on, as the other buttons.
    const bool on = tesk && tesk->turbo();
    if (turboButton->targetGraphic) turboButton->targetGraphic->color = on ? kUntinted : glm::vec4(0.45f, 0.45f, 0.5f, 1.f);
    if (auto* caption = turboButton->gameObject().GetComponentInChildren<Platform::Text>())
        caption->color = on ? kUntinted : glm::vec4(0.8f, 0.8f, 0.85f, 1.f);
}

void TeskUI::ToggleTurbo() {
    if (!tesk) return;
    PlaySound(TeskSound::Click);
    // The button's look is not touched here; it follows from onTurboChanged, wired in Awake.
    tesk->SetTurbo(!tesk->turbo());
}

void TeskUI::Initialize() {
    ApplyMute(SavedKeys::Sfx);
    ApplyMute(SavedKeys::Bgm);
    // Load comes before the turbo button, the experience read-outs and ResumedLines below, which
    // read their state from tesk.
    if (tesk) tesk->Load();
    RefreshTurboButton();
    BaseSlotGameUI::Initialize();
    RefreshExp();
    if (slot)
        connections_.Listen(slot->callbacks.onAddBalance,
                            [this](const RavvelFramework::BalanceInfo& info) { OnAddBalance(info); });
    // The read-out starts on the ledger's balance, so the first display is no count up from
    // nothing.
    if (slot && slot->gameInfo()) lastBalance_ = slot->gameInfo()->balance;
    if (tesk && bonusGame) bonusGame->gameObject().SetActive(false);
    // The machine's first round may be queued by now, which would refuse a
    // line switch through the queue: the game's lines go on at once, silently.
    if (!slot || !slot->lineManager) return;
    RavvelFramework::LineManager& lines = *slot->lineManager;
    // Owed rounds resume on the lines they were won at.
    const int start = tesk ? tesk->ResumedLines().value_or(kStartLines) : kStartLines;
    for (int i = lines.currentIndex(); i < start; ++i) lines.SwitchLine(i, true, true, true);
    for (int i = lines.currentIndex(); i > start; --i) lines.SwitchLine(i - 1, false, true, true);
}

void TeskUI::OnActivated() {
    BaseSlotGameUI::OnActivated();
    if (!tesk || (slot && slot->debug.skipIntro)) return;
    PlaySound(TeskSound::Demo);
    for (TeskBanner b : {TeskBanner::Intro1, TeskBanner::Intro2}) QueueBanner(tesk->assets.tweens, b);
}

void TeskUI::PlaySound(TeskSound sound) const {
    if (tesk) tesk->assets.Play(sound);
}

void TeskUI::RefreshExp() {
    if (!tesk) return;
    const CorvalaSlotData& data = tesk->data;
    if (textLevel) textLevel->text = Platform::GroupedNumber(data.lv);
    // Points past the requirement wait for the round's end to level up (free spins are
    // rounds of their own); meanwhile the bar reads full, never "103 / 100".
    const int shown = std::min(data.exp, data.expNext);
    if (textExp)
        textExp->text = Platform::GroupedNumber(shown) + " / " + Platform::GroupedNumber(data.expNext);
    if (sliderExp) sliderExp->SetValue(static_cast<float>(static_cast<double>(shown) / data.expNext));
}

void TeskUI::RefreshMoney() {}

void TeskUI::RefreshRoundInfo() {
    BaseSlotGameUI::RefreshRoundInfo();
    const RavvelFramework::GameInfo* info = slot ? slot->gameInfo() : nullptr;
    if (!info) return;
    // Counts the round under way, so with none completed it reads ROUND 1. 1LL widens the sum
    // before the addition, which keeps the largest int from overflowing.
    if (textRound) textRound->text = "ROUND " + Platform::GroupedNumber(info->roundsCompleted + 1LL);
    const int net = info->roundBalance;
    if (textIncome) textIncome->text = "NET " + std::string(net > 0 ? "+" : "") + Platform::GroupedNumber(net);
}

// Three kinds of change come in here: a cost (negative), a reward, purchase or bonus pay
// (positive, with no hit), and a hit's win. Each picks its sound, and some their own count time;
// then they share the money popup and the one balance count at the end. A change of zero shows
// nothing.
void TeskUI::OnAddBalance(const RavvelFramework::BalanceInfo& info) {
    const int amount = info.amount;
    if (amount == 0 || !slot || !slot->gameInfo()) return;
    // Hit wins alone add to the round's win; a reward or a bonus pay moves the balance but leaves
    // the win text as it was.
    if (amount > 0 && info.hitInfo) ShowWin(roundWin + amount);
    float duration = kMoneyCountTime;
    float delay = 0.f;
    int chains = 0;
    if (amount < 0) {
        PlaySound(TeskSound::Pay);
        if (tesk && tesk->assets.particlePay) RavvelFramework::Util::Emit(*tesk->assets.particlePay, 3);
    } else if (!info.hitInfo) {
        PlaySound(TeskSound::EarnSmall);
        // A reward or a purchase flies in as coins and is counted as they land; a bonus round's pay counts at once.
        if (textMoney && !(bonusGame && bonusGame->running())) {
            const glm::vec2 from = coinsFrom_.value_or(Platform::CanvasView::kDesign * 0.5f);
            const RewardCount count = FlyRewardCoins(world(), transform(), from, textMoney->transform(), amount);
            delay = count.delay;
            duration = count.duration;
        }
        // Used up by this reward, so the next one starts from the centre again unless a new level
        // reward sets it.
        coinsFrom_.reset();
    } else {
        chains = info.hitInfo->hitChains;
        // Keyed by the hit's address; ShowHitAmount looks the amount up by it when the hit is
        // displayed.
        hitAmounts_.emplace_back(info.hitInfo, amount);
        PlaySound(chains <= 3 ? TeskSound::EarnSmall : TeskSound::EarnBig);
        // The count is asked to take 0.8 of the hit's display, so a 2 second effect gives 1.6 and
        // leaves time with the final balance on show.
        if (const RavvelFramework::SymbolHitEffect* effect = slot->effects.GetHitEffect(*info.hitInfo))
            duration = effect->duration * 0.8f;
    }
    if (const TeskEffectMoney* effect = tesk ? tesk->assets.tweens.effectMoney.Get() : nullptr)
        ShowMoney(*effect, PopupsOf(*effect, transform()), amount, chains);
    // At most one count runs: the one before lands on its end value first.
    if (moneyTween_ && moneyTween_.IsActive()) moneyTween_.Complete();
    Platform::Weak<TeskUI> self = this;
    // Counts from the number now on show to the ledger's balance as read here. The weak reference
    // makes the callbacks harmless should this object go first. They change lastBalance_ alone:
    // Update puts it on screen.
    moneyTween_ = Platform::To<int>([self] { return self ? self->lastBalance_ : 0; },
                                    [self](int v) {
                                        if (self) self->lastBalance_ = v;
                                    },
                                    slot->gameInfo()->balance, Platform::Motion().CountTime(duration))
                      .SetDelay(delay)
                      .SetTarget(*this)
                      .OnComplete([self] {
                          if (self) self->moneyTween_ = {};
                      });
}

void TeskUI::Update() {
    // The text changes once a frame at most, and only when the count moved.
    if (_lastBalance != lastBalance_) {
        if (textMoney) textMoney->text = Platform::GroupedNumber(lastBalance_);
        _lastBalance = lastBalance_;
    }
    // What the round's playback leads to waits for it to end (or be cut short),
    // and for the events that hold the machine (a hit's display, the bonus round).
    if (slot && !slot->isPlayingBack() && !slot->isLocked()) {
        // The total goes before the caption, and both are emptied as they are taken, so each is
        // shown once.
        if (pendingTotal_ > 0) ShowRoundTotal();
        if (!pendingAnnounce_.empty()) Announce(std::exchange(pendingAnnounce_, {}));
    }
    // A click or tap off the buttons is a press of play too.
    const Platform::InputState& in = Platform::Input();
    if (playOnAnyClick && in.GetPointerUp()) {
        auto* events = world().FindComponent<Platform::EventSystem>();
        if (!events || !events->SelectableAt(in.pointerPosition())) PressPlay();
    }
    KeepSpinningWhileHeld();
}

void TeskUI::KeepSpinningWhileHeld() {
    const Platform::InputState& in = Platform::Input();
    const bool onButton = buttonPlay && buttonPlay->pressed && in.GetPointer();
    // Time builds up while the pointer stays down on the button, and falls to zero as soon as it
    // slides off or lifts.
    pointerHeld_ = onButton ? pointerHeld_ + Platform::Time().deltaTime() : 0.f;
    // The hold is over once the frame of its release has gone by.
    if (!in.GetPointer() && !in.GetPointerUp()) pointerHoldSpun_ = false;
    // A press starts the first round itself; only a key or button still down afterwards spins again.
    const bool keyHeld = (in.GetKey(Platform::Key::Space) && !in.GetKeyDown(Platform::Key::Space)) ||
                         (in.GetButton(Platform::PadButton::A) && !in.GetButtonDown(Platform::PadButton::A));
    const bool pointerHeld = onButton && pointerHeld_ >= kHoldToSpin;
    // Asking for an idle machine makes a held key start the rounds one after another, each when
    // the last has ended.
    if (!(keyHeld || pointerHeld) || !slot || !slot->isIdle() || IsCovered()) return;
    // Letting go after such a hold can also raise a click, which ClickPlay drops because of this
    // flag; without it the release would count as one more press.
    if (pointerHeld) pointerHoldSpun_ = true;
    PressPlay();
}

void TeskUI::ClickPlay() {
    if (pointerHoldSpun_) return;
    PressPlay();
}

void TeskUI::OnRoundStart() {
    BaseSlotGameUI::OnRoundStart();
    // The button stays live while the reels run, except in free spins. In ManualStopAll mode
    // OnReelStop turns it off again at the first stop.
    if (buttonPlay && !(slot && slot->currentMode() == &slot->modes.freeSpinMode)) buttonPlay->interactable = true;
}

void TeskUI::ShowWin(int amount) {
    roundWin = amount;
    if (winText) winText->text = roundWin > 0 ? Platform::GroupedNumber(roundWin) : "";
}

void TeskUI::OnReelStart(const ReelInfo& info) {
    BaseSlotGameUI::OnReelStart(info);
    if (!info.isFirstReel()) return;
    PlaySound(TeskSound::Spin);
    // The last round's win stays on show until the next spin; its total is shown by then.
    if (pendingTotal_ > 0) ShowRoundTotal();
    // These point at the last round's hits, so they must go before new hits arrive that could
    // reuse an address.
    hitAmounts_.clear();
    ShowWin(0);
}

void TeskUI::OnReelStop(const ReelInfo& info) {
    BaseSlotGameUI::OnReelStop(info);
    PlaySound(TeskSound::ReelStop);
    if (info.isFirstReel() && buttonPlay && slot && slot->currentMode() &&
        slot->currentMode()->spinMode == RavvelFramework::SlotMode::SpinMode::ManualStopAll)
        buttonPlay->interactable = false;
    if (info.isLastReel() && tesk) tesk->assets.Stop(TeskSound::SpinLoop);
}

void TeskUI::OnProcessHit(HitInfo& info) {
    BaseSlotGameUI::OnProcessHit(info);
    ShowHitAmount(info);
    // Once for the hit, before what it leads to (the bonus round begins as this display does).
    if (tesk && info.hitSymbol && info.hitSymbol->payType != PayType::Normal)
        QueueBanner(tesk->assets.tweens, TeskBanner::WinSpecial,
                    info.hitSymbol->payType == PayType::FreesSpin ? "Free Spin!" : "BONUS!");
    // Joined to the hit's own sequence, so the cells play together as part of its display and not
    // on their own clock.
    for (RavvelFramework::SymbolHolder* holder : info.hitHolders)
        if (holder) info.sequence.Join(ShowWinAnimation(info, *holder));
}

Platform::Tween TeskUI::ShowWinAnimation(const HitInfo& info, RavvelFramework::SymbolHolder& holder) {
    Platform::Weak<TeskUI> self = this;
    Platform::Weak<RavvelFramework::SymbolHolder> cell = &holder;
    // The hit's record outlives the step: the machine keeps it for the round.
    const HitInfo* hit = &info;
    // Both references are weak, so the step does nothing if the screen or the cell is gone when it
    // comes due.
    return RavvelFramework::Util::Tween(0.f, [self, cell, hit] {
        if (self && cell) self->ShowCellWin(*hit, *cell);
    });
}

void TeskUI::ShowCellWin(const HitInfo& info, RavvelFramework::SymbolHolder& holder) {
    if (!tesk || !info.hitSymbol) return;
    const Tesk::Assets& assets = tesk->assets;
    const int c = info.hitChains;
    // A special symbol gets its sound and no bursts; its caption was queued in OnProcessHit.
    if (info.hitSymbol->payType != PayType::Normal) {
        PlaySound(TeskSound::WinSpecial);
        return;
    }
    // 1 for two in a row, 2 for three, 9 for four, 28 for five.
    const int bursts = (c - 2) * (c - 2) * (c - 2) + 1;
    // World space: moving on to the next cell leaves this burst where it is.
    const glm::vec2 centre = Platform::WorldRect(holder.transform()).center();
    for (const Platform::Weak<Platform::ParticleSystem>& system : assets.particlePrize) {
        if (!system) continue;
        // The system keeps its own z, and with it its depth; just x and y move to the cell.
        system->transform().SetPosition({centre, system->transform().position().z});
        // A chain of one gives (1 - 2) cubed + 1 = 0, and nothing is emitted.
        if (bursts > 0) RavvelFramework::Util::Emit(*system, bursts);
    }
    PlaySound(c <= 3 ? TeskSound::WinSmall : c == 4 ? TeskSound::WinMedium : TeskSound::WinBig);
    if (c >= 4) QueueBanner(assets.tweens, TeskBanner::Win, fmt::format("{}-IN-A-ROW!", c), 40 * c);
}

void TeskUI::OnRoundComplete() {
    BaseSlotGameUI::OnRoundComplete();
    if (slot && slot->gameInfo() && slot->gameInfo()->roundHits == 0) PlaySound(TeskSound::Lose);
    // Parked for Update, which shows it when the hits have been played; a round without a win
    // leaves 0, and no total follows.
    pendingTotal_ = roundWin;
}

void TeskUI::ShowHitAmount(const HitInfo& info) {
    if (!tesk) return;
    const TeskPopups& popups = tesk->assets.tweens;
    // The record takes each hit, paid or not, before the checks that can end the method.
    if (PopupRecord* record = popups.record.Get()) {
        std::vector<Platform::UIRect> cells;
        for (const RavvelFramework::SymbolHolder* holder : info.hitHolders)
            if (holder) cells.push_back(Platform::WorldRect(holder->transform()));
        record->AddWin(info.hitSymbol ? fmt::format("{} x{}", info.hitSymbol->name(), info.hitChains) : "", cells);
    }
    const auto paid =
        std::find_if(hitAmounts_.begin(), hitAmounts_.end(), [&](const auto& entry) { return entry.first == &info; });
    const TeskEffectMoney* effect = popups.effectLineAmount.Get();
    // A hit without a noted amount, such as one that paid zero, or without a line shows no line
    // amount.
    if (paid == hitAmounts_.end() || !effect || !info.line || !slot) return;
    // One line's amount at a time: the next line's display takes over.
    if (Platform::Component* shown = lineAmount_.Get()) shown->world().Destroy(shown->gameObject());
    const RavvelFramework::SymbolHitEffect* hitEffect = slot->effects.GetHitEffect(info);
    // The amount goes 0.05 seconds before the hit's display does, but stays at least 0.2: 1 second
    // gives 0.95, and 0.1 gives 0.2. Without an effect, 1 second is taken.
    const float seconds = std::max(0.2f, (hitEffect ? hitEffect->duration : 1.f) - 0.05f);
    LineBadges badges{Platform::WorldRect(info.line->transform()), std::nullopt, {}};
    if (const Platform::Transform* far = info.line->farBadge; far && far->gameObject().activeInHierarchy())
        badges.far = Platform::WorldRect(*far);
    // The level and experience read-outs stay in sight.
    const Platform::Transform* readOuts[] = {sliderExp ? &sliderExp->transform() : nullptr,
                                             textExp ? &textExp->transform() : nullptr,
                                             textLevel ? &textLevel->transform() : nullptr};
    for (const Platform::Transform* readOut : readOuts)
        if (readOut) badges.keepClear.push_back(Platform::WorldRect(*readOut));
    lineAmount_ = &ShowLineAmount(*effect, PopupsOf(*effect, transform()), paid->second, badges, seconds);
}

void TeskUI::ShowRoundTotal() {
    // Zeroed even when no popup can be made, or Update would ask again every frame.
    const int total = std::exchange(pendingTotal_, 0);
    if (const TeskEffectMoney* effect = tesk ? tesk->assets.tweens.effectMoney.Get() : nullptr)
        ShowMoneyPopup(*effect, PopupsOf(*effect, transform()), total, "TOTAL WIN", "total");
}

// The caption waits for Update like the round's total, while the tint starts at once. A second
// switch before then replaces the text, so just the newest state is announced; 10 spins in the
// ledger give "10 FREE SPINS!".
void TeskUI::ToggleFreeSpin(bool enable) {
    BaseSlotGameUI::ToggleFreeSpin(enable);
    const int owed = slot && slot->gameInfo() ? slot->gameInfo()->freeSpins : 0;
    // After the caption of the hit that won them, once the round's lines have been shown.
    pendingAnnounce_ = enable ? fmt::format("{} FREE SPINS!", owed) : "FREE SPINS OVER";
    TintFreeSpin(enable);
}

void TeskUI::Announce(const std::string& text) {
    if (tesk) QueueBanner(tesk->assets.tweens, TeskBanner::Announce, text);
}

void TeskUI::TintFreeSpin(bool enable) {
    Platform::ParticleSystem* rain = tesk ? tesk->assets.particleFreeSpin.Get() : nullptr;
    if (rain) enable ? rain->Play() : rain->Stop();
    const std::pair<Platform::Image*, const Platform::Gradient*> tinted[] = {
        {backgroundSlot.Get(), &colors.freeSpinBGSlot}, {background.Get(), &colors.freeSpinBG}};
    for (const auto& [image, gradient] : tinted) {
        if (!image) continue;
        // A tween still running from the last switch would go on writing the colour against the
        // new one.
        Platform::Runtime::Current().tweens.KillAll(image);
        if (enable)
            TintThrough(*image, *gradient, kTintIn);
        else
            Platform::Color(*image, kUntinted, kTintOut);
    }
}

bool TeskUI::SetBet(int index) {
    const bool accepted = BaseSlotGameUI::SetBet(index);
    PlaySound(accepted ? TeskSound::Bet : TeskSound::Beep);
    return accepted;
}

void TeskUI::MaxBet() {
    if (!slot || !slot->gameInfo() || betList.empty()) return;
    if (slot->lineManager) {
        RavvelFramework::LineManager& lines = *slot->lineManager;
        // Each success moves currentIndex() on, so the next pass takes the next line. The lines go
        // on before the bets are tried, so that roundCost() is asked with them in play.
        for (int i = 0; i < kMaxBetLines; ++i) lines.SwitchLine(lines.currentIndex(), true, false, false);
    }
    RavvelFramework::GameInfo& ledger = *slot->gameInfo();
    int chosen = static_cast<int>(betList.size()) - 1;
    if (!(tesk && tesk->setting.allowDebt)) {
        // The round's cost as the ledger reckons it, at each bet in turn.
        const int kept = ledger.bet;
        chosen = 0;
        for (std::size_t i = 0; i < betList.size(); ++i) {
            ledger.bet = betList[i];
            // The last bet that fits is kept: costs of 20, 100 and 200 against a balance of 150
            // choose index 1. If none fits, index 0 stays.
            if (ledger.roundCost() <= ledger.balance) chosen = static_cast<int>(i);
        }
        // The ledger's own bet is borrowed for the trial and put back before SetBet, which must
        // find the bet really in force.
        ledger.bet = kept;
    }
    SetBet(chosen);
}

void TeskUI::EnableNextLine() {
    if (!slot || !slot->lineManager) return;
    RavvelFramework::LineManager& lines = *slot->lineManager;
    PlaySound(lines.SwitchLine(lines.currentIndex(), true, false, false) ? TeskSound::Bet : TeskSound::Beep);
}

void TeskUI::DisableCurrentLine() {
    if (!slot || !slot->lineManager) return;
    RavvelFramework::LineManager& lines = *slot->lineManager;
    if (!lines.SwitchLine(lines.currentIndex() - 1, false, false, false)) {
        PlaySound(TeskSound::Beep);
        return;
    }
    // Lower from now on, for every bet and line sound.
    if (Platform::AudioSource* bet = tesk ? tesk->assets[TeskSound::Bet] : nullptr) bet->pitch = 0.6f;
    PlaySound(TeskSound::Bet);
}

void TeskUI::PressPlay() {
    // Presses are dropped until the machine is initialised, and while an overlay or the bonus
    // round holds it.
    if (!slot || !slot->isInitialized() || IsCovered()) return;
    // A press during autoplay stops it; it starts no spin of its own.
    if (autoplay && autoplay->SwallowsPress()) return;
    if (tesk) tesk->Play();
}

bool TeskUI::TakeSpinKey() {
    if (IsCovered()) return false;
    // The key counts as taken even if PressPlay then starts no spin, as during autoplay; false is
    // for a covered machine.
    PressPlay();
    return true;
}

bool TeskUI::IsCovered() const {
    // The bonus round is not an overlay but the machine's own round: it holds the machine as one does.
    return Platform::Scenes().IsCovered(gameObject()) || (tesk && bonusGame && bonusGame->running());
}

bool TeskUI::payTableOpen() const { return payTable && payTable->activeSelf(); }

void TeskUI::Select(Platform::Button* button) {
    if (auto* events = world().FindComponent<Platform::EventSystem>()) events->SetSelectedGameObject(button);
}

void TeskUI::TogglePayTable() {
    if (!payTable) return;
    PlaySound(TeskSound::Click);
    const bool open = !payTableOpen();
    // Activating the page runs the pager's OnEnable, so each opening starts at the first topic.
    // The overlay is pushed and popped in step with it; a missed pop would leave the machine
    // covered and PressPlay refusing.
    payTable->SetActive(open);
    if (open)
        Platform::Scenes().PushOverlay(*payTable);
    else
        Platform::Scenes().PopOverlay(*payTable);
    // The panel's buttons are shut off beneath the page, and the focus goes to the close button,
    // then back to the panel's pay table button.
    if (panelButtons) panelButtons->interactable = !open;
    Select(open ? payTableCloseButton.Get() : payTableButton.Get());
}

void TeskUI::OpenItemShop() {
    if (tesk && itemShop) itemShop->Activate();
}

void TeskUI::SwitchBG() {
    PlaySound(TeskSound::Click);
    if (BGs.empty()) return;
    if (BGs[indexBG_]) BGs[indexBG_]->SetActive(false);
    // Three backgrounds go 0, 1, 2 and back to 0; a single one is switched off and on again.
    indexBG_ = (indexBG_ + 1) % static_cast<int>(BGs.size());
    if (BGs[indexBG_]) BGs[indexBG_]->SetActive(true);
}

}  // namespace Corvala::Slot
