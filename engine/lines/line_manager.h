#pragma once

#include <optional>
#include <set>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/scene/component.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class Line;
class SlotContext;
class SymbolHolder;

// A colour gradient by keys; evaluated linearly between them.
struct ColorGradient {
    struct Key {
        float time = 0.f;
        glm::vec4 color{1.f};
    };
    std::vector<Key> keys;
    glm::vec4 Evaluate(float t) const;
};

// Owns the paylines: collects and sorts them, counts the enabled ones and
// switches them under the machine's rules.
class LineManager : public Platform::Component {
public:
    RAVVEL_HIDE SlotContext* slot = nullptr;
    std::vector<Line*> lines;
    ColorGradient gradientColor;
    // The hit chains accepted this round under the alternative line check.
    std::vector<const std::vector<SymbolHolder*>*> allHitHolders;

    int currentIndex() const { return currentIndex_; }
    int activeLines() const { return currentIndex_; }

    void Validate(SlotContext* machine);
    void OnRefreshLayout();
    void OnStartRound();
    // A single switch always raises onLineSwitch, so a press that changes
    // nothing (alwaysMaxLines) is still answered.
    bool SwitchLine(int index, bool enable, bool instant, bool force);
    bool EnableNextLine() { return SwitchLine(currentIndex_, true, false, false); }
    bool DisableCurrentLine() { return SwitchLine(currentIndex_ - 1, false, false, false); }
    // Raises onLineSwitch only for the lines whose state changes: a ways
    // machine has hundreds, switched at every start-up and, with
    // alwaysMaxLines, at every spin.
    void SwitchAllLines(bool enable, bool instant, bool force);
    void EnableAllLines() { SwitchAllLines(true, false, false); }
    void DisableAllLines() { SwitchAllLines(false, false, false); }
    void EffectSwitchAllLines(std::optional<bool> enable, bool instant);
    void CreateLinesForWayGame();

private:
    // Room between a badge and the reels, and between two badges.
    static constexpr float kBadgeGap = 4.f;
    bool SwitchLine(int index, bool enable, bool instant, bool force, bool raiseUnchanged);
    // Each line's badge at its row beside the first reel, its twin beside the last.
    void PlaceBadges();
    int currentIndex_ = 0;
};

}  // namespace RavvelFramework
