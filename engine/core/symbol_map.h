#pragma once

#include <vector>

namespace RavvelFramework {

class Symbol;

// A snapshot of the reel strips: one list per reel, one entry per position.
struct SymbolMap {
    std::vector<std::vector<Symbol*>> symbols;
};

// Wherever the strips hold `from`, they hold `to` while a mode is in force.
struct SymbolSwapper {
    Symbol* from = nullptr;
    Symbol* to = nullptr;
};

}  // namespace RavvelFramework
