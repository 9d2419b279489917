/*
 * Decides whether autoplay may spin again and whether a finished round ends the run, and turns the
 * settings into text and back. Start fixes the settings, the count and the starting balance; from
 * then on NextSpin is asked before a spin and RoundEnded is told what it brought. Both end the run
 * through Stop, which keeps the first reason given. The limits compare the balance with the
 * starting one, so coins moved between rounds count too.
 */
#include "themed/autoplay/autoplay_rules.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

#include <fmt/format.h>

namespace Corvala::Slot {

namespace {

// Describe indexes the table by the enum's value, so a missing row would mean a read past its end.
// The count rests on BetRaised being the last reason.
static_assert(std::size(kAutoplayStops) == static_cast<std::size_t>(AutoplayStop::BetRaised) + 1,
              "one row a reason");

template <std::size_t N>
bool Offered(const int (&choices)[N], int value) {
    return std::find(std::begin(choices), std::end(choices), value) != std::end(choices);
}

// A long long from a piece of digits only.
std::optional<long long> Number(std::string_view piece) {
    long long value = 0;
    const char* end = piece.data() + piece.size();
    // Trailing characters, as in "25x", leave `at` short of `end`, and the piece is refused.
    const auto [at, error] = std::from_chars(piece.data(), end, value);
    if (piece.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

const AutoplayStopInfo& Describe(AutoplayStop stop) { return kAutoplayStops[static_cast<std::size_t>(stop)]; }

std::optional<std::string> AutoplayRules::Start(const AutoplaySettings& settings, int balance, int cost) {
    // Every refusal comes before the first assignment, so a refused start leaves the earlier state
    // as it was.
    if (settings.lossLimit <= 0) return std::string(kAutoplayNeedsLossLimit);
    if (settings.lossLimit < cost) return fmt::format("A loss limit below one {} spin stops autoplay at once", cost);
    if (balance < cost) return fmt::format("Not enough coins for a {} spin", cost);
    settings_ = settings;
    // Zero spins is not refused: nothing runs, and the last stop reads Done.
    running_ = settings.spins > 0;
    remaining_ = std::max(0, settings.spins);
    startBalance_ = balance;
    stake_ = 0;
    lastStop_ = running_ ? AutoplayStop::None : AutoplayStop::Done;
    return std::nullopt;
}

AutoplayStop AutoplayRules::BalanceLimit(int balance) const {
    const long long change = static_cast<long long>(balance) - startBalance_;
    // Start refuses a loss limit of 0, which would hold here even at an unchanged balance.
    if (-change >= settings_.lossLimit) return AutoplayStop::LossLimit;
    if (settings_.winLimit > 0 && change >= settings_.winLimit) return AutoplayStop::WinLimit;
    return AutoplayStop::None;
}

bool AutoplayRules::NextSpin(int balance, int cost, bool free) {
    if (!running_) return false;
    if (const AutoplayStop limit = BalanceLimit(balance); limit != AutoplayStop::None) {
        Stop(limit);
        return false;
    }
    // Free spins pass before the count and the coins are checked, so those owed play on with
    // `remaining_` at 0.
    if (free) return true;
    if (remaining_ <= 0) {
        Stop(AutoplayStop::Done);
        return false;
    }
    if (cost > balance) {
        Stop(AutoplayStop::NoCoins);
        return false;
    }
    // The stake must not take the loss past the limit.
    if (static_cast<long long>(startBalance_) - (static_cast<long long>(balance) - cost) > settings_.lossLimit) {
        // With a start of 1000 and a limit of 100, a 25 spin at 920 could leave 895, a loss of
        // 105, and is stopped; a 20 spin could leave exactly 900 and goes ahead.
        Stop(AutoplayStop::LossLimit);
        return false;
    }
    --remaining_;
    stake_ = cost;
    return true;
}

void AutoplayRules::RoundEnded(const AutoplayRound& round) {
    if (!running_) return;
    AutoplayStop why = AutoplayStop::None;
    // A free spin's hits are measured against the last paid stake: with 10 times set and a stake
    // of 20, a hit of 200 is enough.
    if (settings_.stopOnAnyWin && round.totalWin > 0)
        why = AutoplayStop::AnyWin;
    else if (settings_.stopOnWinTimes > 0 && stake_ > 0 &&
             static_cast<long long>(round.largestWin) >= static_cast<long long>(settings_.stopOnWinTimes) * stake_)
        why = AutoplayStop::BigWin;
    else if (settings_.stopOnFeature && round.feature)
        why = AutoplayStop::Feature;
    else
        why = BalanceLimit(round.balance);
    if (why == AutoplayStop::None && remaining_ <= 0 && round.freeSpinsOwed <= 0) why = AutoplayStop::Done;
    if (why != AutoplayStop::None) Stop(why);
}

void AutoplayRules::Stop(AutoplayStop why) {
    if (!running_ || why == AutoplayStop::None) return;
    running_ = false;
    lastStop_ = why;
}

std::string WriteAutoplaySettings(const AutoplaySettings& s) {
    return fmt::format("{},{},{},{},{},{}", s.spins, s.stopOnAnyWin ? 1 : 0, s.stopOnWinTimes, s.stopOnFeature ? 1 : 0,
                       s.lossLimit, s.winLimit);
}

std::optional<AutoplaySettings> ReadAutoplaySettings(std::string_view text) {
    std::vector<long long> values;
    for (std::size_t from = 0;;) {
        const std::size_t comma = text.find(',', from);
        const auto value = Number(text.substr(from, comma == std::string_view::npos ? comma : comma - from));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    if (values.size() != 6) return std::nullopt;
    const auto flag = [](long long v) { return v == 0 || v == 1; };
    const auto fits = [](long long v) { return v >= 0 && v <= 1'000'000'000; };
    // The range is checked before the casts below, so no value is cut to fit an int.
    for (long long v : values)
        if (!fits(v)) return std::nullopt;
    AutoplaySettings s;
    s.spins = static_cast<int>(values[0]);
    s.stopOnAnyWin = values[1] == 1;
    s.stopOnWinTimes = static_cast<int>(values[2]);
    s.stopOnFeature = values[3] == 1;
    s.lossLimit = static_cast<int>(values[4]);
    s.winLimit = static_cast<int>(values[5]);
    if (!flag(values[1]) || !flag(values[3]) || !Offered(kAutoplaySpinChoices, s.spins) ||
        !Offered(kAutoplayWinTimesChoices, s.stopOnWinTimes) || !Offered(kAutoplayLossChoices, s.lossLimit) ||
        !Offered(kAutoplayGainChoices, s.winLimit))
        return std::nullopt;
    return s;
}

}  // namespace Corvala::Slot
