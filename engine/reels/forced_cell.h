#pragma once

namespace RavvelFramework {

class Symbol;

// One cell a stop must show: `symbol` on visible row `row` (0 = top) of reel
// `reel`. Sticky and held symbols ask for several cells of one reel.
struct ForcedCell {
    int reel = 0;
    int row = 0;
    Symbol* symbol = nullptr;
};

}  // namespace RavvelFramework
