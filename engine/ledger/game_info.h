#pragma once

#include <memory>
#include <vector>

namespace RavvelFramework {

class HitInfo;
class SlotContext;

// The round ledger: balance, bet, owed free spins and bonuses, counters.
class GameInfo {
public:
    explicit GameInfo(SlotContext* machine);
    virtual ~GameInfo() = default;

    int roundsCompleted = 0;
    int freeSpins = 0;
    int bonuses = 0;
    int balance = 1000;
    int bet = 1;
    int roundBalance = 0;
    int roundHits = 0;
    int totalHits = 0;
    // Absent until the first round starts.
    std::unique_ptr<std::vector<std::shared_ptr<HitInfo>>> scatterHitInfos;

    // costPerLine x bet x active lines, wrapping like 32-bit arithmetic.
    virtual int roundCost() const;

    void AddBalance(int amount, HitInfo* info);
    void AddHit() {
        ++roundHits;
        ++totalHits;
    }
    void OnStartSpin();
    void OnStartRound();
    void OnRoundComplete();

private:
    SlotContext* slot_;
};

}  // namespace RavvelFramework
