#pragma once

#include <array>
#include <string>

namespace RavvelFramework {

class HitInfo;
class Symbol;
class SymbolGen;

// The statistics of a simulation: overall (no symbol) or of one symbol.
class SymbolLog {
public:
    static constexpr int maxLoggedChains = 10;

    SymbolLog(Symbol* logged, SymbolGen* owner) : symbol(logged), gen(owner) {}
    virtual ~SymbolLog() = default;
    SymbolLog(const SymbolLog&) = delete;
    SymbolLog& operator=(const SymbolLog&) = delete;

    std::string name;
    int hits = 0;
    // Pays of Normal hits, in units of the bet.
    int income = 0;
    // Strip positions holding the symbol, without mode swaps.
    int count = 0;
    Symbol* symbol = nullptr;
    // Hits by chain length; 9 and longer share the last slot.
    std::array<int, maxLoggedChains> chainMap{};
    int freeSpins = 0;
    int bonuses = 0;
    int totalCost = 0;

    void LogHit(const HitInfo& info);

    // a / b in 32-bit floats, to 2 decimals.
    static std::string Ratio(int a, int b);
    // a of b in percent with "%": round < 1 truncates in 32-bit integers (0
    // when b is 0); otherwise 32-bit floats to `round` decimals.
    static std::string Percentage(int a, int b, int round);

protected:
    SymbolGen* gen = nullptr;
};

}  // namespace RavvelFramework
