/*
 * Ties one payline's path to the machine's grid and drives its badges and trail. SetPaths turns
 * the path into row indexes by reel, which GetHoldersOnPath uses to collect the cells a hit record
 * evaluates and DrawPath to place the trail's points. Validate must set the line manager first,
 * since the machine, the colours and the paths are reached through it. A round start brings a new
 * hit record, while the enabled state carries over.
 */
#include "engine/lines/line.h"

#include <algorithm>

#include "platform/scene/clone_map.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_fades.h"
#include "engine/core/skin_templates.h"
#include "engine/core/slot_context.h"
#include "engine/core/slot_geometry.h"
#include "engine/lines/hit_info.h"
#include "engine/lines/line_info.h"
#include "engine/lines/line_manager.h"
#include "engine/lines/sg_line_renderer.h"
#include "engine/reels/row.h"
#include "engine/util/effect_copy.h"
#include "engine/util/util.h"

namespace RavvelFramework {

bool LineInfo::isLineEnabled() const { return line && line->isLineEnabled(); }

SlotContext* Line::slot() const { return lineManager ? lineManager->slot : nullptr; }

// Dividing by one more than the line count keeps the divisor above zero and the last line short of
// 1: with 4 lines, order 1 gives 0.2 and order 4 gives 0.8.
float Line::gradientPosition() const {
    return static_cast<float>(order) / static_cast<float>(lineManager->lines.size() + 1);
}

glm::vec4 Line::gradientColor() const { return lineManager->gradientColor.Evaluate(gradientPosition()); }

void Line::Validate(LineManager* owner) {
    lineManager = owner;
    SetPaths();
}

void Line::SetPaths(std::optional<int> offset) {
    const SlotContext& machine = *slot();
    paths = PathRows(_path, row, pathLoopMode, static_cast<int>(machine.reels.size()),
                     offset.value_or(machine.config.hiddenTopRows));
    pathsComputed = true;
}

// The offset is 0 here instead of the hidden top rows, so those are left out of the paths until
// SetPaths runs again without an offset.
void Line::OnGenInit() {
    SetPaths(0);
    isLineEnabled_ = true;
    hitInfo_ = std::make_shared<HitInfo>(slot(), this, nullptr);
}

// A record can be processed only once, so a new round needs a new one; whoever still shares the
// old one keeps it alive.
void Line::OnStartRound() { hitInfo_ = std::make_shared<HitInfo>(slot(), this, nullptr); }

void Line::SwitchLine(bool enable, bool instant) {
    // The effect gets the new state as an argument because isLineEnabled_ still holds the old one.
    EffectSwitchLine(enable, instant);
    isLineEnabled_ = enable;
}

std::optional<std::vector<SymbolHolder*>> Line::GetHoldersOnPath() const {
    if (!pathsComputed) return std::nullopt;
    const SlotContext& machine = *slot();
    const SlotConfig& config = machine.config;
    std::vector<SymbolHolder*> found;
    for (std::size_t i = 0; i < machine.reels.size() && i < paths.size(); ++i) {
        const int r = paths[i];
        // Stops at the first reel whose row is off the grid, so the result can be shorter than the
        // reel count; ProcessHitCheck then finds no hit.
        if (!config.isRowValid(r) || r >= static_cast<int>(machine.rows.size())) break;
        const Row& onRow = *machine.rows[static_cast<std::size_t>(r)];
        if (i >= onRow.holders.size()) break;
        found.push_back(onRow.holders[i]);
    }
    return found;
}

void Line::EffectSwitchLine(std::optional<bool> enable, bool instant) {
    if (image) {
        Platform::Tweens().CompleteAll(image, false);
        image->color = glm::vec4(1.f);
    }
    const bool shown = enable.value_or(isLineEnabled_);
    if (!cg) return;
    // A dimming still under way would undo a switch back on.
    Platform::Tweens().KillAll(cg);
    if (shown) {
        cg->alpha = 1.f;
        if (!instant && slot()) slot()->PlayLineSwitchEffect(*this);
    } else if (instant) {
        cg->alpha = 0.5f;
    } else {
        Platform::Alpha(*cg, 0.5f, 0.3f);
    }
}

Platform::Tween Line::DrawPath(float duration, const Platform::Easing& easing) {
    SlotContext* machine = slot();
    const SkinTemplates* templates = machine ? machine->skinTemplates() : nullptr;
    if (!templates || !templates->lineTrail || !machine->mainScreen || !machine->layoutRow) return {};
    SGLineRenderer& trail = Util::InstantiateAt(*templates->lineTrail, *machine->mainScreen,
                                                machine->layoutRow->transform().localPosition());
    const glm::vec2 cell = machine->geometry().sizeSymbol + machine->geometry().spacingSymbol;
    trail.Points.clear();
    // Points sit at cell centres, with y going down: for cells of 100 by 80, reel 2 in row 1 gives
    // (250, -120).
    for (std::size_t i = 0; i < paths.size(); ++i)
        trail.Points.emplace_back(cell.x * static_cast<float>(i) + cell.x * 0.5f,
                                  -cell.y * static_cast<float>(paths[i]) - cell.y * 0.5f);
    trail.SetVerticesDirty();
    trail.color = glm::vec4(0.f);
    trail.transform().SetParent(machine->transform().parent(), true);
    // Just over its machine, under whatever the scene shows over the machine (banners, pages).
    trail.transform().SetSiblingIndex(machine->transform().GetSiblingIndex() + 1);
    // The trail starts transparent; two yoyo loops of half the duration each fade it to the line's
    // colour and back.
    return EffectCopy::Bind(trail.gameObject(), Platform::Color(trail, gradientColor(), duration * 0.5f)
                                                    .SetEase(easing)
                                                    .SetLoops(2, Platform::LoopType::Yoyo));
}

Platform::Tween Line::HighlightLineIcon(float duration, const Platform::Easing& easing) {
    if (!image) return {};
    return Platform::Color(*image, gradientColor(), duration * 0.5f)
        .SetEase(easing)
        .SetLoops(2, Platform::LoopType::Yoyo);
}

void Line::PlaceBadges(glm::vec2 near, glm::vec2 far) {
    Platform::Transform& t = transform();
    t.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    t.SetPivot({0.5f, 0.5f});
    t.SetAnchoredPosition(near);
    // Must be set before the LateUpdate call below, which places the far badge from it.
    farOffset_ = far - near;
    const glm::vec4 tint = gradientColor();
    if (iconBack) iconBack->color = tint;
    if (farBack) farBack->color = tint;
    LateUpdate();
}

void Line::HideBadges() {
    for (Platform::Component* part :
         {static_cast<Platform::Component*>(image), static_cast<Platform::Component*>(textIndex),
          static_cast<Platform::Component*>(iconBack)})
        if (part) part->gameObject().SetActive(false);
    if (farBadge) farBadge->gameObject().SetActive(false);
}

void Line::LateUpdate() {
    if (!farBadge) return;
    if (farImage && image) farImage->color = image->color;
    // A child of the badge so that it dims and pulses with it, but kept in
    // its own place beside the last reel while the badge's scale pulses. The
    // offset is undone through the badge's own turn and scale only: going
    // through the world would invert a machine scaled to nothing (a
    // transition from 0) or a badge pulsed flat in depth, and leave a place
    // that is not a number.
    const glm::vec3 scale = transform().localScale();
    if (scale.x == 0.f || scale.y == 0.f) return;
    // The badge's scale multiplies a child's local position, so the division cancels it: an offset
    // of 400 under a scale of 2 is stored as 200 and shows as 400.
    const glm::vec3 turned = glm::inverse(transform().localRotation()) * glm::vec3(farOffset_, 0.f);
    farBadge->SetLocalPosition({turned.x / scale.x, turned.y / scale.y, scale.z != 0.f ? turned.z / scale.z : 0.f});
}

// The path rows and farOffset_ are plain values and need no remapping.
void Line::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(image);
    map.Remap(cg);
    map.Remap(textIndex);
    map.Remap(iconBack);
    map.Remap(farBadge);
    map.Remap(farImage);
    map.Remap(farBack);
    map.Remap(lineManager);
}

}  // namespace RavvelFramework
