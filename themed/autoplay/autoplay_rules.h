#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Corvala::Slot {

// What the player chose in the autoplay panel. A value of 0 switches its
// limit off; the loss limit must be set for autoplay to start.
struct AutoplaySettings {
    int spins = 25;
    bool stopOnAnyWin = false;
    // Stops on a single win of at least this many times the stake.
    int stopOnWinTimes = 0;
    // Stops when a round wins free spins or a bonus round.
    bool stopOnFeature = false;
    // Coins the balance may fall by since the start.
    int lossLimit = 0;
    // Coins the balance may rise by since the start.
    int winLimit = 0;
    bool operator==(const AutoplaySettings&) const = default;
};

// The choices the panel steps through, in order.
inline constexpr int kAutoplaySpinChoices[] = {10, 25, 50, 100, 500};
inline constexpr int kAutoplayWinTimesChoices[] = {0, 10, 25, 50, 100};
inline constexpr int kAutoplayLossChoices[] = {0, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 50000};
inline constexpr int kAutoplayGainChoices[] = {0, 100, 200, 500, 1000, 2000, 5000, 10000, 50000};

// Why autoplay stopped, in the order the round's own reasons are checked.
enum class AutoplayStop { None, Done, AnyWin, BigWin, Feature, LossLimit, WinLimit, Press, LevelUp, NoCoins, Left, BetRaised };

struct AutoplayStopInfo {
    AutoplayStop id;
    // The run report's word for it.
    std::string_view name;
    // The line the player reads; none where the player's own act stopped it.
    std::string_view line;
};

// One row a reason, in the enum's order.
inline constexpr AutoplayStopInfo kAutoplayStops[] = {
    {AutoplayStop::None, "none", ""},
    {AutoplayStop::Done, "done", "Autoplay finished: every spin played"},
    {AutoplayStop::AnyWin, "anyWin", "Autoplay stopped on a win"},
    {AutoplayStop::BigWin, "bigWin", "Autoplay stopped on a big win"},
    {AutoplayStop::Feature, "feature", "Autoplay stopped for the free spins or the bonus round"},
    {AutoplayStop::LossLimit, "lossLimit", "Autoplay stopped: the loss limit is reached"},
    {AutoplayStop::WinLimit, "winLimit", "Autoplay stopped: the win limit is reached"},
    {AutoplayStop::Press, "press", ""},
    {AutoplayStop::LevelUp, "levelUp", "Autoplay stopped on a level up"},
    {AutoplayStop::NoCoins, "noCoins", "Autoplay stopped: not enough coins for the next spin"},
    {AutoplayStop::Left, "left", ""},
    {AutoplayStop::BetRaised, "betRaised", "Autoplay stopped: the bet went up"},
};

const AutoplayStopInfo& Describe(AutoplayStop stop);

// The line START shows while no loss limit is set.
inline constexpr std::string_view kAutoplayNeedsLossLimit = "Set a loss limit to start autoplay";

// What one round of autoplay brought, as it ended.
struct AutoplayRound {
    // After the round's pays.
    int balance = 0;
    // All the round's hits paid, and the largest of them.
    int totalWin = 0;
    int largestWin = 0;
    // Free spins or a bonus round won.
    bool feature = false;
    // Free spins still owed: they play on before the count may end autoplay.
    int freeSpinsOwed = 0;
};

// When autoplay spins and when it stops: the count of paid spins left, and
// the limits measured from the balance at the start. Free spins cost
// nothing and leave the count alone.
class AutoplayRules {
public:
    // Refused, with the line to show, while no loss limit is set, when the
    // limit is below one spin's `cost` or the balance cannot pay one.
    std::optional<std::string> Start(const AutoplaySettings& settings, int balance, int cost);
    // Before each spin: true to spin. A paid spin counts down, and is refused
    // when the balance cannot pay it or its stake could take the loss past
    // the limit; the limits of the balance are checked too (a bonus round or
    // a reward may have moved it since the round ended).
    bool NextSpin(int balance, int cost, bool free);
    // After each round: stops on the first reason that holds.
    void RoundEnded(const AutoplayRound& round);
    // From outside: a press, a level up, leaving, the bet raised.
    void Stop(AutoplayStop why);

    bool running() const { return running_; }
    int remaining() const { return remaining_; }
    // The reason of the last stop; None before the first and while running.
    AutoplayStop lastStop() const { return lastStop_; }
    const AutoplaySettings& settings() const { return settings_; }
    // The stake of the last paid spin, which a big win is measured in.
    int stake() const { return stake_; }

private:
    // A limit of the balance that holds, else None.
    AutoplayStop BalanceLimit(int balance) const;

    AutoplaySettings settings_;
    bool running_ = false;
    int remaining_ = 0;
    int startBalance_ = 0;
    int stake_ = 0;
    AutoplayStop lastStop_ = AutoplayStop::None;
};

// The saved settings: "spins,anyWin,winTimes,feature,lossLimit,winLimit"
// (the flags 0 or 1), e.g. "25,0,10,1,500,0".
std::string WriteAutoplaySettings(const AutoplaySettings& settings);
// None for a text in any other form, or a value the panel does not offer.
std::optional<AutoplaySettings> ReadAutoplaySettings(std::string_view text);

}  // namespace Corvala::Slot
