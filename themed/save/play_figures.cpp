/*
 * Counts play and turns the counts into a short versioned text and back. AddRound and AddWin grow
 * a PlayFigures in memory; StoreFigures writes it through FiguresText under a caller's key, and
 * StoredFigures reads it back through ParseFigures. The parser takes a text whole or not at all,
 * so one bad field gives zeros for the record rather than a mix of good and bad counts.
 * StartSession drops the session record and leaves the totals alone.
 */
#include "themed/save/play_figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"

namespace Corvala::Slot {

namespace {

// Held at the largest count: sums never wrap negative.
std::int64_t Sum(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    // With b above 0, kMost - b cannot overflow, while testing a + b > kMost would overflow before
    // it could compare.
    return b > 0 && a > kMost - b ? kMost : a + b;
}

// ParseFigures fills the fields in this order, so it must match the order in which FiguresText
// prints them.
constexpr std::int64_t PlayFigures::*kCounts[] = {&PlayFigures::spins, &PlayFigures::staked, &PlayFigures::won,
                                                  &PlayFigures::largest};

}  // namespace

void PlayFigures::AddRound(int stake, int coins) {
    spins = Sum(spins, 1);
    // A negative stake counts as 0, but the spin above is counted all the same.
    staked = Sum(staked, std::max(0, stake));
    AddWin(coins);
}

void PlayFigures::AddWin(int coins) {
    if (coins <= 0) return;
    // Both fields grow together, so largest stays at or below won, which ParseFigures insists on:
    // wins of 50 and then 20 give won 70 and largest 50.
    won = Sum(won, coins);
    largest = std::max<std::int64_t>(largest, coins);
}

std::string TotalsKey(std::string_view id) { return ProgressKey(id, SavedKeys::Totals); }
std::string SessionKey(std::string_view id) { return ProgressKey(id, SavedKeys::Session); }

std::string FiguresText(const PlayFigures& f) {
    // Tenths of a second are enough, and keep the text exact.
    const std::int64_t tenths = static_cast<std::int64_t>(std::floor(std::max(0.0, f.seconds) * 10.0));
    // 12.37 seconds become 123 tenths and print as "12.3".
    return fmt::format("{},{},{},{},{},{}.{}", kFiguresVersion, f.spins, f.staked, f.won, f.largest, tenths / 10,
                       tenths % 10);
}

std::optional<PlayFigures> ParseFigures(std::string_view text) {
    const char* at = text.data();
    const char* end = text.data() + text.size();
    // A whole number of 0 or more after `separator` (none before the first).
    const auto next = [&](char separator) -> std::optional<std::int64_t> {
        if (separator && (at == end || *at++ != separator)) return std::nullopt;
        std::int64_t value = -1;
        // from_chars skips no spaces and takes no plus sign, so "1, 2" fails at the space; a
        // number beyond 64 bits fails through ec.
        const auto [past, ec] = std::from_chars(at, end, value);
        if (ec != std::errc{} || value < 0) return std::nullopt;
        at = past;
        return value;
    };
    const std::optional<std::int64_t> version = next(0);
    if (!version || *version != kFiguresVersion) return std::nullopt;
    PlayFigures figures;
    for (std::int64_t PlayFigures::*field : kCounts) {
        const std::optional<std::int64_t> value = next(',');
        if (!value) return std::nullopt;
        figures.*field = *value;
    }
    const std::optional<std::int64_t> whole = next(',');
    if (!whole) return std::nullopt;
    int tenth = 0;
    if (at != end && *at == '.') {
        ++at;
        // Exactly one digit may follow the point and end the text: "12" and "12.3" pass, "12." and
        // "12.34" do not.
        if (end - at != 1 || *at < '0' || *at > '9') return std::nullopt;
        tenth = *at++ - '0';
    }
    if (at != end || figures.largest > figures.won) return std::nullopt;
    figures.seconds = static_cast<double>(*whole) + tenth / 10.0;
    return figures;
}

PlayFigures StoredFigures(const Platform::PreferenceStore& store, const std::string& key) {
    if (!store.HasKey(key)) return {};
    const std::string text = store.GetString(key);
    if (const std::optional<PlayFigures> figures = ParseFigures(text)) return *figures;
    Platform::Log::Write(fmt::format(
        "Saved figures \"{}\" hold {}: expected \"{},spins,staked,won,largest,seconds\" in whole numbers of 0 or "
        "more, the largest win no more than the coins won; counting from 0",
        key, store.Describe(key), kFiguresVersion));
    return {};
}

void StoreFigures(Platform::PreferenceStore& store, const std::string& key, const PlayFigures& figures) {
    store.SetString(key, FiguresText(figures));
}

void StartSession(Platform::PreferenceStore& store, std::string_view id) {
    // A read-only store is left as it is, with the old session still in it.
    if (store.HasKey(SessionKey(id)) && !store.IsReadOnly()) store.DeleteKey(SessionKey(id));
}

std::string PlayedTime(double seconds) {
    const auto total = static_cast<std::int64_t>(std::max(0.0, seconds));
    // 3723 seconds give h 1, m 62 % 60 = 2 and s 3, shown as "1:02:03".
    const std::int64_t h = total / 3600, m = total / 60 % 60, s = total % 60;
    return h > 0 ? fmt::format("{}:{:02}:{:02}", h, m, s) : fmt::format("{}:{:02}", m, s);
}

}  // namespace Corvala::Slot
