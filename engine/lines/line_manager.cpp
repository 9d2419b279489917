/*
 * Gathers a machine's paylines, gives each its place beside the reels, and switches them on and
 * off. Validation comes first: it stores the machine that the other steps read and sorts the list
 * whose indexes name the lines. The enabled lines are tracked by one number, which is both the
 * active count and the index the next enabling takes. For a ways machine the lines are generated
 * as children instead, and enter the list when validation next collects them.
 */
#include "engine/lines/line_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/scene_object.h"
#include "engine/core/skin_templates.h"
#include "engine/core/slot_context.h"
#include "engine/core/slot_geometry.h"
#include "engine/lines/line.h"
#include "engine/lines/line_info.h"
#include "engine/util/util.h"

namespace RavvelFramework {

// Keys must be in ascending time; outside their range the nearest end colour holds. With keys at 0
// and 0.5, t = 0.125 mixes a quarter of the second colour.
glm::vec4 ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.f);
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            return span > 0.f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

void LineManager::Validate(SlotContext* machine) {
    slot = machine;
    lines = gameObject().GetComponentsInChildren<Line>(false);
    // Stable, so lines of equal order keep the order they were collected in.
    std::stable_sort(lines.begin(), lines.end(), [](const Line* a, const Line* b) { return a->CompareTo(*b) < 0; });
    for (Line* line : lines) {
        line->lineManager = this;
        line->SetPaths();
    }
    PlaceBadges();
}

void LineManager::PlaceBadges() {
    const SlotContext& machine = *slot;
    const int rows = machine.config.rows;
    const SlotGeometry& geometry = machine.geometry();
    const glm::vec2 cell = geometry.sizeSymbol + geometry.spacingSymbol;
    const float top = static_cast<float>(geometry.paddingMainScreen.top);
    const float width = transform().rectSize().x;
    auto shown = [rows](const Line* line) {
        return line->image && line->image->gameObject().activeSelf() && line->row >= 0 && line->row < rows;
    };
    // Counted ahead of placing, because the spacing in a row depends on how many badges share it.
    std::vector<int> perRow(static_cast<std::size_t>(std::max(rows, 0)), 0);
    for (const Line* line : lines)
        if (shown(line)) ++perRow[static_cast<std::size_t>(line->row)];
    // The lines of a row stack in two columns on each side, in line order.
    std::vector<int> placed(perRow.size(), 0);
    for (Line* line : lines) {
        if (!shown(line)) continue;
        const auto r = static_cast<std::size_t>(line->row);
        const int k = placed[r]++;
        // Three badges in a row need (3 + 1) / 2 = 2 levels: with a cell 100 high the pitch is 50,
        // so k = 0 and 1 sit 25 below the row's top and k = 2 sits 75 below.
        const float pitch = cell.y / static_cast<float>((perRow[r] + 1) / 2);
        const glm::vec2 badge = line->transform().rectSize();
        const float x = kBadgeGap + badge.x * 0.5f + static_cast<float>(k % 2) * (badge.x + kBadgeGap);
        const float y = -(top + cell.y * static_cast<float>(line->row) + pitch * (static_cast<float>(k / 2) + 0.5f));
        line->PlaceBadges({-x, y}, {width + x, y});
    }
}

void LineManager::OnRefreshLayout() {
    for (Line* line : lines) line->SetPaths();
}

void LineManager::OnStartRound() {
    for (Line* line : lines) line->OnStartRound();
}

bool LineManager::SwitchLine(int index, bool enable, bool instant, bool force) {
    return SwitchLine(index, enable, instant, force, true);
}

bool LineManager::SwitchLine(int index, bool enable, bool instant, bool force, bool raiseUnchanged) {
    if (index < 0 || index >= static_cast<int>(lines.size())) return false;
    // Unforced, a switch is taken only between spins and with no event running or queued.
    if (!force) {
        const SlotContext::State state = slot->state();
        if (state != SlotContext::State::NotStarted && state != SlotContext::State::Idle) return false;
        if (slot->isLocked()) return false;
    }
    bool e = enable || slot->alwaysMaxLines();
    Line& line = *lines[static_cast<std::size_t>(index)];
    // The first line can then only be turned on: a request to disable it enables it, and once on
    // it refuses even a forced switch.
    if (index == 0 && slot->config.firstLineAlwaysActive) {
        if (line.isLineEnabled()) return false;
        e = true;
    }
    const bool changed = line.isLineEnabled() != e;
    line.SwitchLine(e, instant);
    // Enabling index 4 gives 5, disabling it gives 4. This is set before the channel is raised, so
    // listeners read the new count.
    currentIndex_ = e ? index + 1 : index;
    if (changed || raiseUnchanged) slot->callbacks.onLineSwitch.Raise(LineInfo{&line});
    return true;
}

void LineManager::SwitchAllLines(bool enable, bool instant, bool force) {
    const int count = static_cast<int>(lines.size());
    if (enable) {
        for (int i = 0; i < count; ++i) SwitchLine(i, true, instant, force, false);
    } else {
        for (int i = count - 1; i >= 0; --i) SwitchLine(i, false, instant, force, false);
    }
    currentIndex_ = enable ? count : (slot->config.firstLineAlwaysActive ? 1 : 0);
}

void LineManager::EffectSwitchAllLines(std::optional<bool> enable, bool instant) {
    for (Line* line : lines) line->EffectSwitchLine(enable, instant);
}

void LineManager::CreateLinesForWayGame() {
    const int rows = slot->config.rows;
    const int reelLength = slot->config.reelLength;
    // The ways from one start row: 3 rows and 5 reels give 81, so 243 lines in all.
    const int n = static_cast<int>(std::pow(static_cast<double>(rows), reelLength - 1));
    Util::DestroyChildren(*this);

    // Each j is written in base `rows`, lowest digit first, as the rows visited after the first
    // reel: with 3 rows, j = 5 gives 2, 1, 0, 0.
    std::vector<std::vector<int>> digits(static_cast<std::size_t>(n), std::vector<int>(reelLength - 1));
    for (int j = 0; j < n; ++j) {
        int rest = j;
        for (int k = 0; k < reelLength - 1; ++k) {
            digits[j][k] = rest % rows;
            rest /= rows;
        }
    }
    for (int s = 0; s < rows; ++s) {
        for (int j = 0; j < n; ++j) {
            Line& line = Util::InstantiateAt(*slot->skinTemplates()->line, transform());
            line.row = s;
            // Steps are differences between neighbouring rows, so start row 1 with rows 2, 1, 0, 0
            // becomes "1,-1,-1,0". At least two reels are needed for this first step.
            std::string path = std::to_string(digits[j][0] - s);
            for (int k = 0; k + 1 < reelLength - 1; ++k) path += "," + std::to_string(digits[j][k + 1] - digits[j][k]);
            line._path = path;
            line.order = s * n + j;
            line.HideBadges();
        }
    }
}

}  // namespace RavvelFramework
