#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace RavvelFramework {

class HitInfo;
class Symbol;
class SymbolGen;

// The statistics of a simulation: overall (no symbol) or of one symbol. Every
// count and sum is 64-bit: a few seconds of spins pass 2^31.
class SymbolLog {
public:
    static constexpr int maxLoggedChains = 10;

    SymbolLog(Symbol* logged, SymbolGen* owner) : symbol(logged), gen(owner) {}
    virtual ~SymbolLog() = default;
    SymbolLog(const SymbolLog&) = delete;
    SymbolLog& operator=(const SymbolLog&) = delete;

    std::string name;
    std::int64_t hits = 0;
    // Pays of Normal hits, in units of the bet.
    std::int64_t income = 0;
    // Strip positions holding the symbol, without mode swaps.
    std::int64_t count = 0;
    Symbol* symbol = nullptr;
    // Hits by chain length; 9 and longer share the last slot.
    std::array<std::int64_t, maxLoggedChains> chainMap{};
    std::int64_t freeSpins = 0;
    std::int64_t bonuses = 0;
    std::int64_t totalCost = 0;

    void LogHit(const HitInfo& info);

    // a / b in 32-bit floats, to 2 decimals.
    static std::string Ratio(std::int64_t a, std::int64_t b);
    // a of b in percent with "%": round < 1 truncates in integers (0 when b
    // is 0); otherwise 32-bit floats to `round` decimals.
    static std::string Percentage(std::int64_t a, std::int64_t b, int round);

protected:
    SymbolGen* gen = nullptr;
};

}  // namespace RavvelFramework
