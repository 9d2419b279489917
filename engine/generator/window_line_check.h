#pragma once

#include <vector>

namespace RavvelFramework {

class Symbol;

// The alternative line check of ways machines, played on a simulated window
// instead of the live grid: a chain is refused when a cell of the next reel
// could extend it (another line carries the longer chain), or when an
// accepted chain of this spin already starts with the same cells.
class WindowLineCheck {
public:
    using Window = std::vector<std::vector<Symbol*>>;

    // A new spin: no chain accepted yet.
    void Clear() { accepted_.clear(); }

    // `rows` is the line's visible row on each reel; the chain covers the
    // first `chains` reels. Accepting records the chain's cells.
    bool Accept(const Window& window, const std::vector<int>& rows, int chains, const Symbol* hitSymbol);

private:
    std::vector<std::vector<int>> accepted_;
};

}  // namespace RavvelFramework
