#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/channel.h"
#include "themed/save/play_figures.h"
#include "themed/save/round_history.h"

namespace Platform {
class PreferenceStore;
}

namespace RavvelFramework {
class HitInfo;
class Ravvel;
}  // namespace RavvelFramework

namespace Corvala::Slot {

// Writes down each round a machine plays (its stake, the symbols that stood,
// its wins, the balance before and after) and the player's figures, for the
// machine's save to keep in its own commit. A round cut off before its end
// (leaving, a crash) is not written down; its stake is in the balance.
class RoundRecorder {
public:
    void Attach(RavvelFramework::Ravvel& machine);
    void Detach() { connections_.DisconnectAll(); }
    // Reads the machine's history and the figures from the store.
    void Load(const Platform::PreferenceStore& store, std::string_view machine, std::string_view id);
    // Something to write: a round, a bonus round's win, or time played.
    bool unsaved() const;
    // Writes the history and the figures in the caller's commit; returns the
    // mark to give Kept once that commit is kept.
    std::uint64_t Store(Platform::PreferenceStore& store, std::string_view machine, std::string_view id);
    void Kept(std::uint64_t mark) { keptChanges_ = mark; }
    // A bonus round's coins, a win of its own in the figures.
    void AddBonusRound(int coins);

    const std::vector<RoundRecord>& rounds() const { return rounds_; }
    // The figures with the time played until now.
    PlayFigures session() const;
    PlayFigures totals() const;

    // A round has been written down.
    Platform::Channel<> onRecorded;

private:
    void Begin();
    void Paid(const RavvelFramework::HitInfo& info);
    void End();
    double Unaccounted() const;

    RavvelFramework::Ravvel* machine_ = nullptr;
    std::vector<RoundRecord> rounds_;
    PlayFigures session_;
    PlayFigures totals_;
    // The round in play, from its stake on.
    std::optional<RoundRecord> playing_;
    bool stakeTaken_ = false;
    // Changes counted, and the count the store holds.
    std::uint64_t changes_ = 0;
    std::uint64_t keptChanges_ = 0;
    // The moment up to which time played is in the figures.
    double accountedAt_ = 0.0;
    bool loaded_ = false;
    Platform::Connections connections_;
};

}  // namespace Corvala::Slot
