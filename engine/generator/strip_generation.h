#pragma once

#include <vector>

namespace RavvelFramework {

class Symbol;
class SymbolManager;

// New strips for `reels` reels of `symbolsPerReel` positions: first each
// symbol's guaranteed copies (minCountPerReel), in symbol-set order and at
// the same positions on every reel, until the strip is full; then every
// remaining position of every reel drawn by the symbols' frequencies.
std::vector<std::vector<Symbol*>> MakeNewReels(const SymbolManager& symbols, int reels, int symbolsPerReel);

}  // namespace RavvelFramework
