#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/lifetime.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/sequence.h"
#include "engine/util/enum_names.h"
#include "engine/util/hide.h"

namespace RavvelFramework {

class HitInfo;
class Line;
class SlotContext;
class Symbol;
class SymbolHolder;

// How the machine comes into view or leaves it.
struct EffectTransition {
    bool disableTransition = true;
    Platform::Transform* target = nullptr;
    float duration = 2.f;
    float wait = 1.f;
    float fade = 0.f;
    Platform::Ease fadeEase = Platform::Ease::Unset;
    glm::vec3 scale{0.f};
    Platform::Ease scaleEase = Platform::Ease::OutBack;
    glm::vec3 rotation{0.f};
    Platform::Ease rotationEase = Platform::Ease::Unset;

    // Calls onComplete when the transition ends, at once when it is skipped;
    // a skipped transition in still undoes what an out transition left.
    Platform::Sequence Play(SlotContext& slot, bool isOut, std::function<void()> onComplete);
};

struct IntroEffect {
    enum class IntroType { None = 0, Demo = 1 };
    static constexpr EnumNames<2> kIntroTypeNames{"None", "Demo"};
    bool playOnlyOnce = false;
    IntroType introType = IntroType::None;
    float wait = 1.f;
    float duration = 2.f;
    float delay = 0.025f;
    glm::vec3 rotation{0.f, 360.f, 0.f};
    Platform::Ease rotationEase = Platform::Ease::OutQuart;
    int vibrato = 2;
    float elasticity = 5.f;
    bool isPlayed = false;

    Platform::Sequence Play(SlotContext& slot);
};

struct LineSwitchEffect {
    float iconDuration = 1.f;
    Platform::Ease iconColorEase = Platform::Ease::Flash;
    float pathDuration = 2.f;
    Platform::Ease pathColorEase = Platform::Ease::InOutFlash;

    void Play(Line& line);
};

struct LineHitEffect {
    bool displayAsPlayback = false;
    bool drawLine = true;
    glm::vec3 iconScale{1.5f, 1.5f, 0.f};
    Platform::Ease iconScaleEase = Platform::Ease::OutBack;
    Platform::Ease iconColorEase = Platform::Ease::Flash;
    Platform::Ease pathColorEase = Platform::Ease::InFlash;

    Platform::Sequence Play(Line& line, float duration);
};

struct SymbolHitEffect {
    std::string id = "HitEffect";
    int ifChainsAtLeast = 0;
    Symbol* ifSymbolMatches = nullptr;
    float duration = 0.f;
    float delay = 0.1f;
    glm::vec3 scale{1.5f, 1.5f, 0.f};
    Platform::Ease scaleEase = Platform::Ease::OutBack;
    glm::vec3 rotation{0.f, 360.f, 0.f};
    Platform::Ease rotationEase = Platform::Ease::InOutBack;

    int CompareTo(const SymbolHitEffect& other) const { return other.ifChainsAtLeast - ifChainsAtLeast; }
    Platform::Sequence Play(SymbolHolder& holder, int orderInLine);
};

// The machine's effect settings; every effect builds and returns tweens.
struct SlotEffectManager {
    RAVVEL_HIDE SlotContext* slot = nullptr;
    RAVVEL_HIDE bool changeParentOfHitSymbol = true;
    EffectTransition transitionIn;
    EffectTransition transitionOut;
    IntroEffect introAnimation;
    LineSwitchEffect lineSwitchEffect;
    LineHitEffect lineHitEffect;
    std::vector<SymbolHitEffect> symbolHitEffects;

    Platform::Sequence IlluminateLines(float duration, int count);
    // The symbol hit effect that fits this hit, or none.
    SymbolHitEffect* GetHitEffect(const HitInfo& info);

private:
    friend struct EffectTransition;
    // Full alpha and its placed scale again on what the last out transition hid.
    void RestoreHidden();
    Platform::Weak<Platform::SceneObject> hidden_;
    // The target's scale before the first transition: what "full size" means.
    std::optional<glm::vec3> restScale_;
};

}  // namespace RavvelFramework
