#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/component.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "engine/lines/line_path.h"

namespace RavvelFramework {

class HitInfo;
class LineManager;
class SlotContext;
class SymbolHolder;

// What a machine file sets of a payline; the loader reads it and hands it
// over as one record.
struct LineDefinition {
    int order = 0;
    int row = 0;
    std::string _path = "0";
    LoopMode pathLoopMode = LoopMode::Stay;
};

// A payline: a start row and row steps from reel to reel.
class Line : public Platform::Component, public LineDefinition {
public:
    Platform::Image* image = nullptr;
    Platform::CanvasGroup* cg = nullptr;
    Platform::Text* textIndex = nullptr;
    // The badge: the line's own object at its row beside the first reel, with
    // a back tinted in the line's colour under `image`; its twin beside the
    // last reel is a child that shows what the badge shows.
    Platform::Image* iconBack = nullptr;
    Platform::Transform* farBadge = nullptr;
    Platform::Image* farImage = nullptr;
    Platform::Image* farBack = nullptr;
    LineManager* lineManager = nullptr;
    std::vector<int> paths;
    bool pathsComputed = false;

    const std::shared_ptr<HitInfo>& hitInfo() const { return hitInfo_; }
    bool isLineEnabled() const { return isLineEnabled_; }
    SlotContext* slot() const;
    float gradientPosition() const;
    glm::vec4 gradientColor() const;

    void Validate(LineManager* owner);
    void SetPaths(std::optional<int> offset = std::nullopt);
    void OnGenInit();
    virtual void OnStartRound();
    void SwitchLine(bool enable, bool instant);
    // Holders along the path; nothing when the paths were never computed.
    std::optional<std::vector<SymbolHolder*>> GetHoldersOnPath() const;
    virtual int CompareTo(const Line& other) const { return order - other.order; }

    // The look of a switched line, and the win display parts (effects).
    virtual void EffectSwitchLine(std::optional<bool> enable, bool instant);
    virtual Platform::Tween DrawPath(float duration, const Platform::Easing& easing);
    virtual Platform::Tween HighlightLineIcon(float duration, const Platform::Easing& easing);
    // Puts the badge at `near` and its twin at `far` (the line manager's
    // local units) and tints both backs.
    void PlaceBadges(glm::vec2 near, glm::vec2 far);
    // Hundreds of ways have no room for badges: they go, the line still pays.
    void HideBadges();

protected:
    void LateUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    friend class LineManager;
    std::shared_ptr<HitInfo> hitInfo_;
    bool isLineEnabled_ = false;
    glm::vec2 farOffset_{0.f};
};

}  // namespace RavvelFramework
