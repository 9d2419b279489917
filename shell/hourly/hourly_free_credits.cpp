/*
 * Pays a fixed coin reward once a whole hour has gone since the stored stamp. Update polls the
 * game clock and calls Refresh, which turns the stamp and the local time into an HourlyTimer for
 * Show to display. Select judges a press by a fresh reading rather than by ready_, which may be up
 * to one refresh old. Both paths read the stamp through ReadStamp, which can also rewrite it.
 */
#include "shell/hourly/hourly_free_credits.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "themed/save/saved_state.h"
#include "shell/coin_shop/coin_shop.h"
#include "shell/save/shell_saved_keys.h"

namespace {

const std::string kPlayDate(ShellKeys::PlayDate.name);

}  // namespace

HourlyTimer HourlyTimerAfter(long long elapsedSeconds) {
    const long long elapsed = std::max(0LL, elapsedSeconds);
    // Whole division rounds the wait up: 59 s gone still reads 60, 900 s reads 45 and 3599 s reads
    // 1, so 0 comes only together with ready. The clamp works on the wide type, before the cast to
    // int.
    const long long minutesLeft = 60 - elapsed / 60;
    return {elapsed >= hourlyFreeCredits::kWaitSeconds, static_cast<int>(std::clamp(minutesLeft, 0LL, 60LL))};
}

void hourlyFreeCredits::Awake() {
    if (button) connections_.Listen(button->onClick, [this] { Select(); });
}

void hourlyFreeCredits::OnDestroy() { connections_.DisconnectAll(); }

void hourlyFreeCredits::Start() {
    Platform::PreferenceStore& store = Platform::Prefs();
    // Has to come before the first ReadStamp, which would store the current time for a missing key
    // and put the first reward an hour off.
    if (!store.HasKey(kPlayDate))
        store.SetString(kPlayDate, FormatPlayDate(Platform::LocalTime().Now() - kWaitSeconds));
}

void hourlyFreeCredits::Update() {
    if (Platform::Time().time() >= nextUpdate) Refresh();
}

void hourlyFreeCredits::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(title);
    map.Remap(timeLeft);
    map.Remap(collect);
    map.Remap(button);
}

std::time_t hourlyFreeCredits::ReadStamp(std::time_t now) const {
    Platform::PreferenceStore& store = Platform::Prefs();
    const std::string text = store.GetString(kPlayDate, "");
    const std::optional<std::time_t> stamp = ParsePlayDate(text);
    if (stamp && *stamp <= now) return *stamp;
    // Left ahead, a stamp set while the clock ran fast would hold the reward back for as long as the clock was off.
    if (stamp)
        Platform::Log::Write(fmt::format("Hourly reward: \"{}\" {} is ahead of the clock ({}); the hour starts now",
                                         kPlayDate, text, FormatPlayDate(now)));
    else if (store.HasKey(kPlayDate))
        Platform::Log::Write(fmt::format(
            "Hourly reward: \"{}\" holds \"{}\", expected a local time as YYYY-MM-DD HH:MM:SS; the hour starts now",
            kPlayDate, text));
    // Once written back, the hour counts on from here; without it each refresh would take `now`
    // again and the wait would never get shorter.
    store.SetString(kPlayDate, FormatPlayDate(now));
    return now;
}

void hourlyFreeCredits::Refresh() {
    const std::time_t now = Platform::LocalTime().Now();
    const long long elapsed = static_cast<long long>(now) - ReadStamp(now);
    Platform::Log::Info(fmt::format("Hourly reward: {} ms since the last", elapsed * 1000));
    Show(HourlyTimerAfter(elapsed));
}

void hourlyFreeCredits::Show(const HourlyTimer& timer) {
    ready_ = timer.ready;
    if (IsButton)
        if (auto* image = gameObject().GetComponent<Platform::Image>())
            image->sprite = timer.ready ? GoldButton : DefaultButton;
    if (title) title->text = timer.ready ? "COLLECT" : "COLLECT IN";
    if (timeLeft)
        timeLeft->text = timer.ready ? fmt::format("{} Coins", kReward) : fmt::format("{} Minutes", timer.minutesLeft);
    // Rounded down first: shown at 12.7 s with updateTime 30, the next refresh is due at 42.
    nextUpdate = static_cast<int>(std::floor(Platform::Time().time())) + updateTime;
    // Raised last, so a listener that asks isReady() gets the new state.
    onRefreshed.Raise();
}

void hourlyFreeCredits::Select() {
    // One reading of the clock serves the test, the log and the new stamp.
    const std::time_t now = Platform::LocalTime().Now();
    const std::time_t stamp = ReadStamp(now);
    Platform::Log::Info("LastDay: " + FormatPlayDate(stamp));
    Platform::Log::Info("CurrDay: " + FormatPlayDate(now));
    const HourlyTimer timer = HourlyTimerAfter(now - stamp);
    if (!timer.ready) {
        Show(timer);
        return;
    }
    shop* payer = collect ? collect->GetComponent<shop>() : nullptr;
    if (!payer) {
        // Kept for later: a reward taken without being paid would be lost.
        Platform::Log::Write("Hourly reward: no shop on the collect object to pay through; the reward waits");
        return;
    }
    Platform::Log::Info("New Reward!");
    // The new stamp and the coins in one commit: a crash between them must neither take the reward nor pay it twice.
    // Refused, neither happened: the reward stays ready (the notice line says the save failed).
    if (!payer->CreditInCommit(kReward, [&] { Platform::Prefs().SetString(kPlayDate, FormatPlayDate(now)); })) {
        Show(timer);
        return;
    }
    // Zero seconds gone shows 60 minutes without reading the store again; onRefreshed is therefore
    // raised before onCollected.
    Show(HourlyTimerAfter(0));
    onCollected.Raise();
}
