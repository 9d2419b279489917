#include "engine/lines/line.h"

#include <algorithm>

#include "platform/scene/clone_map.h"
#include "engine/hits/hit_info.h"
#include "engine/lines/line_manager.h"
#include "engine/machine/ravvel.h"
#include "engine/reels/row.h"
#include "engine/util/util.h"

namespace RavvelFramework {

bool LineInfo::isLineEnabled() const { return line && line->isLineEnabled(); }

Ravvel* Line::slot() const { return lineManager ? lineManager->slot : nullptr; }

float Line::gradientPosition() const {
    return static_cast<float>(order) / static_cast<float>(lineManager->lines.size() + 1);
}

glm::vec4 Line::gradientColor() const { return lineManager->gradientColor.Evaluate(gradientPosition()); }

void Line::Validate(LineManager* owner) {
    lineManager = owner;
    SetPaths();
}

void Line::SetPaths(std::optional<int> offset) {
    const Ravvel& machine = *slot();
    paths = PathRows(_path, row, pathLoopMode, static_cast<int>(machine.reels.size()),
                     offset.value_or(machine.config.hiddenTopRows));
    pathsComputed = true;
}

void Line::OnGenInit() {
    SetPaths(0);
    isLineEnabled_ = true;
    hitInfo_ = std::make_shared<HitInfo>(slot(), this, nullptr);
}

void Line::OnStartRound() { hitInfo_ = std::make_shared<HitInfo>(slot(), this, nullptr); }

void Line::SwitchLine(bool enable, bool instant) {
    EffectSwitchLine(enable, instant);
    isLineEnabled_ = enable;
}

std::optional<std::vector<SymbolHolder*>> Line::GetHoldersOnPath() const {
    if (!pathsComputed) return std::nullopt;
    const Ravvel& machine = *slot();
    const SlotConfig& config = machine.config;
    std::vector<SymbolHolder*> found;
    for (std::size_t i = 0; i < machine.reels.size() && i < paths.size(); ++i) {
        const int r = paths[i];
        if (!config.isRowValid(r) || r >= static_cast<int>(machine.rows.size())) break;
        const Row& onRow = *machine.rows[static_cast<std::size_t>(r)];
        if (i >= onRow.holders.size()) break;
        found.push_back(onRow.holders[i]);
    }
    return found;
}

void Line::EffectSwitchLine(std::optional<bool> enable, bool instant) {
    // The look only: enabled lines show in full, disabled ones at half.
    (void)instant;
    if (cg && enable) cg->alpha = *enable ? 1.f : 0.5f;
}

Platform::Tween Line::DrawPath(float duration, const Platform::Easing& easing) {
    (void)duration;
    (void)easing;
    return {};
}

Platform::Tween Line::HighlightLineIcon(float duration, const Platform::Easing& easing) {
    (void)duration;
    (void)easing;
    return {};
}

void Line::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(image);
    map.Remap(cg);
    map.Remap(textIndex);
    map.Remap(lineManager);
}

}  // namespace RavvelFramework
