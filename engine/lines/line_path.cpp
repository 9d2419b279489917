/*
 * Lists the row a line crosses on each reel by adding up path steps, with a wrap rule once the
 * steps run out.
 */
#include "engine/lines/line_path.h"

#include <algorithm>

#include "engine/util/util.h"

namespace RavvelFramework {

std::vector<int> PathRows(std::string_view path, int row, LoopMode mode, int reels, int offset) {
    std::vector<int> steps = Util::StringToInts(path).value_or(std::vector<int>{0});
    std::vector<int> rows;
    int p = row;
    std::size_t j = 0;
    int d = 1;
    for (int i = 0; i < reels; ++i) {
        rows.push_back(p + offset);
        p += steps[j] * d;
        if (j + 1 < steps.size()) {
            ++j;
            continue;
        }
        switch (mode) {
            case LoopMode::Stay:
                steps = {0};
                j = 0;
                break;
            case LoopMode::Continue:
                // The index stays on the last step, which repeats: "1,2" from row 0 gives 0, 1, 3,
                // 5, 7.
                break;
            case LoopMode::Loop:
                j = 0;
                break;
            case LoopMode::PingPong:
                // Walks the steps back, reversed and negated: "1,2" from row 0 gives 0, 1, 3, 1,
                // 0.
                std::reverse(steps.begin(), steps.end());
                d = -d;
                j = 0;
                break;
        }
    }
    return rows;
}

}  // namespace RavvelFramework
