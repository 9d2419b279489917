/*
 * Decides whether a chain may pay, looking first at the next reel and then at the chains accepted
 * before it.
 */
#include "engine/generator/window_line_check.h"

#include <algorithm>

#include "engine/symbols/symbol.h"

namespace RavvelFramework {

bool WindowLineCheck::Accept(const Window& window, const std::vector<int>& rows, int chains, const Symbol* hitSymbol) {
    const std::size_t n = static_cast<std::size_t>(std::max(chains, 0));
    if (n < window.size())
        for (const Symbol* next : window[n])
            if (next && next->CanMatch(hitSymbol)) return false;
    const auto prefixEnd = rows.begin() + static_cast<std::ptrdiff_t>(std::min(n, rows.size()));
    // Accepted rows 1, 1, 2 refuse a later 1, 1, but accepted rows 1, 1 do not refuse a later 1,
    // 1, 2.
    for (const std::vector<int>& other : accepted_)
        if (other.size() >= n && std::equal(rows.begin(), prefixEnd, other.begin())) return false;
    accepted_.emplace_back(rows.begin(), prefixEnd);
    return true;
}

}  // namespace RavvelFramework
