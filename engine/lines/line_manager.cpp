#include "engine/lines/line_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/scene_object.h"
#include "engine/layout/skin_manager.h"
#include "engine/lines/line.h"
#include "engine/lines/line_info.h"
#include "engine/machine/ravvel.h"
#include "engine/util/util.h"

namespace RavvelFramework {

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

void LineManager::Validate(Ravvel* machine) {
    slot = machine;
    lines = gameObject().GetComponentsInChildren<Line>(false);
    std::stable_sort(lines.begin(), lines.end(), [](const Line* a, const Line* b) { return a->CompareTo(*b) < 0; });
    for (Line* line : lines) {
        line->lineManager = this;
        line->SetPaths();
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
    if (!force) {
        const Ravvel::State state = slot->state();
        if (state != Ravvel::State::NotStarted && state != Ravvel::State::Idle) return false;
        if (slot->isLocked()) return false;
    }
    bool e = enable || slot->debug.alwaysMaxLines;
    Line& line = *lines[static_cast<std::size_t>(index)];
    if (index == 0 && slot->config.firstLineAlwaysActive) {
        if (line.isLineEnabled()) return false;
        e = true;
    }
    const bool changed = line.isLineEnabled() != e;
    line.SwitchLine(e, instant);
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
    const int n = static_cast<int>(std::pow(static_cast<double>(rows), reelLength - 1));
    Util::DestroyChildren(*this);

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
            Line& line = Util::InstantiateAt(*slot->skin->line, transform());
            line.row = s;
            std::string path = std::to_string(digits[j][0] - s);
            for (int k = 0; k + 1 < reelLength - 1; ++k) path += "," + std::to_string(digits[j][k + 1] - digits[j][k]);
            line._path = path;
            line.order = s * n + j;
            if (line.image) line.image->gameObject().SetActive(false);
            if (line.textIndex) line.textIndex->gameObject().SetActive(false);
        }
    }
}

}  // namespace RavvelFramework
