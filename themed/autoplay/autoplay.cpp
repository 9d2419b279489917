/*
 * Plays rounds on the player's behalf until a rule, a press or an outside event ends the run.
 * Awake connects listeners that gather each round's wins in `round_`, and at the round's end that
 * record goes to `rules_`, which decides whether to go on. Update waits until the machine is at
 * rest and a short pause is over, then asks `rules_` for the next spin. `onChanged` tells
 * listeners when the state they show may have changed.
 */
#include "themed/autoplay/autoplay.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/preference_store.h"
#include "engine/ledger/balance_info.h"
#include "engine/ledger/game_info.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/panel/base_slot_game_ui.h"
#include "engine/symbols/symbol.h"
#include "engine/util/util.h"
#include "themed/game/tesk.h"
#include "themed/save/saved_state.h"

namespace Corvala::Slot {

using RavvelFramework::PayType;

// A missing key gives the defaults silently, while a text that can't be read gives them with a log
// entry. The stored text is left as it is in both cases.
AutoplaySettings StoredAutoplaySettings(const Platform::PreferenceStore& store) {
    const std::string key(SavedKeys::Autoplay.name);
    if (!store.HasKey(key)) return {};
    const std::string text = store.GetString(key, SavedKeys::Autoplay.textDefault);
    if (const auto settings = ReadAutoplaySettings(text)) return *settings;
    Platform::Log::Write(fmt::format("Saved key \"{}\" holds \"{}\": expected spins, stop on any win (0 or 1), win "
                                     "times, stop on features (0 or 1), loss limit and win limit, six numbers "
                                     "the autoplay panel offers separated by commas; using the defaults",
                                     key, text));
    return {};
}

void StoreAutoplaySettings(Platform::PreferenceStore& store, const AutoplaySettings& settings) {
    store.SetString(SavedKeys::Autoplay.name, WriteAutoplaySettings(settings));
}

// Null once the game or its machine is gone, so callers ask again each time and check the result.
RavvelFramework::Ravvel* Autoplay::machine() const { return tesk ? tesk->slot.Get() : nullptr; }

void Autoplay::Awake() {
    if (tesk && tesk->keepsProgress) settings = StoredAutoplaySettings(Platform::Prefs());
    if (tesk) {
        level_ = tesk->data.lv;
        connections_.Listen(tesk->onLevelRecordChanged, [this] {
            // Compared with the level last seen, so only a rise stops the run. `level_` is updated
            // afterwards, or the comparison would never find a difference.
            if (tesk && tesk->data.lv > level_) Stop(AutoplayStop::LevelUp);
            if (tesk) level_ = tesk->data.lv;
        });
    }
    if (panel) connections_.Listen(panel->onTimedBetRaise, [this] { Stop(AutoplayStop::BetRaised); });
    RavvelFramework::Ravvel* slot = machine();
    if (!slot) return;
    RavvelFramework::Ravvel::Callbacks& cb = slot->callbacks;
    connections_.Listen(cb.onRoundStart, [this] { round_ = {}; });
    connections_.Listen(cb.onHitPaid, [this](RavvelFramework::HitInfo& hit) {
        const PayType pays = hit.hitSymbol ? hit.hitSymbol->payType : PayType::Normal;
        if (pays == PayType::FreesSpin || pays == PayType::Custom || pays == PayType::Bonus) round_.feature = true;
    });
    connections_.Listen(cb.onAddBalance, [this](const RavvelFramework::BalanceInfo& paid) {
        // Money without a hit behind it and amounts that are not gains are no wins. Hits of 300
        // and 500 in one round make a total of 800 and a largest win of 500.
        if (!paid.hitInfo || paid.amount <= 0) return;
        round_.totalWin = RavvelFramework::Util::SaturatedAdd(round_.totalWin, paid.amount);
        round_.largestWin = std::max(round_.largestWin, paid.amount);
    });
    connections_.Listen(cb.onRoundComplete, [this] { OnRoundEnded(); });
}

void Autoplay::OnDestroy() {
    Stop(AutoplayStop::Left);
    connections_.DisconnectAll();
}

void Autoplay::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(tesk);
    map.Remap(panel);
}

std::optional<std::string> Autoplay::Begin() {
    RavvelFramework::Ravvel* slot = machine();
    if (!slot || !slot->gameInfo()) return std::string("Autoplay needs a machine");
    const RavvelFramework::GameInfo& ledger = *slot->gameInfo();
    // Free spins owed cost nothing: a paid spin of the default mode is what counts.
    const long long lines = slot->lineManager ? slot->lineManager->currentIndex() : 0;
    // Widened before multiplying so that large bets don't overflow: 1 a line at bet 2 on 20 lines
    // costs 40. The clamp below brings the result back into int range.
    const long long paid = static_cast<long long>(slot->modes.defaultMode.costPerLine) * ledger.bet * lines;
    const int cost = static_cast<int>(std::clamp(paid, 0LL, static_cast<long long>(INT32_MAX)));
    // A refusal returns its reason before anything is stored or announced.
    if (auto refused = rules_.Start(settings, ledger.balance, cost)) return refused;
    if (tesk && tesk->keepsProgress) StoreAutoplaySettings(Platform::Prefs(), settings);
    startFrame_ = Platform::Time().frameCount();
    restLeft_ = 0.f;
    onChanged.Raise();
    return std::nullopt;
}

void Autoplay::Stop(AutoplayStop why) {
    // The first reason wins: once stopped, later causes change nothing and raise nothing.
    if (!rules_.running()) return;
    rules_.Stop(why);
    // Leaving is raised from OnDestroy, so listeners are not called while this object is going
    // away.
    if (why == AutoplayStop::Left) return;
    onChanged.Raise();
}

bool Autoplay::Resting() const {
    const RavvelFramework::Ravvel* slot = machine();
    return slot && slot->isInitialized() && slot->isIdle() && !slot->isPlayingBack() &&
           !Platform::Scenes().IsCovered(gameObject());
}

void Autoplay::OnRoundEnded() {
    const RavvelFramework::Ravvel* slot = machine();
    if (!rules_.running() || !slot || !slot->gameInfo()) return;
    round_.balance = slot->gameInfo()->balance;
    round_.freeSpinsOwed = slot->gameInfo()->freeSpins;
    rules_.RoundEnded(round_);
    restLeft_ = kRest;
    onChanged.Raise();
}

bool Autoplay::SwallowsPress() const {
    // The press that ends autoplay is still swallowed while it lasts, so that it doesn't also
    // start a spin. Presses during a moving round are not held back.
    const RavvelFramework::Ravvel* slot = machine();
    return (rules_.running() || pressLasts_) && slot && slot->isIdle();
}

void Autoplay::Update() {
    const Platform::InputState& in = Platform::Input();
    const std::int64_t frame = Platform::Time().frameCount();
    // Comes before the running check because the press has already stopped the run. The flag
    // outlives the frame of the press and, for a pointer, the frame of its release too; a key's is
    // cleared on the next frame.
    if (pressLasts_ && frame != pressFrame_ && !in.GetPointer() && !in.GetPointerUp()) pressLasts_ = false;
    if (!rules_.running()) return;
    // Any press of the player's own ends autoplay, but the one that started it.
    if (frame != startFrame_ && in.anyKeyDown()) {
        pressLasts_ = true;
        pressFrame_ = frame;
        Stop(AutoplayStop::Press);
        return;
    }
    if (!Resting()) return;
    // Counts down only while the machine rests, so a covering scene or a playback holds the pause
    // instead of using it up. Begin sets it to 0, so the first spin goes out at once.
    if ((restLeft_ -= Platform::Time().deltaTime()) > 0.f) return;
    RavvelFramework::Ravvel& slot = *machine();
    const RavvelFramework::GameInfo& ledger = *slot.gameInfo();
    const int cost = ledger.roundCost();
    const int before = rules_.remaining();
    if (!rules_.NextSpin(ledger.balance, cost, cost == 0)) {
        onChanged.Raise();
        return;
    }
    // Raised only if the count moved, since a spin may be granted without using one up.
    if (rules_.remaining() != before) onChanged.Raise();
    if (tesk) tesk->Play();
}

}  // namespace Corvala::Slot
