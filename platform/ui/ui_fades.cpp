/*
 * Builds tweens that read and write a component's colour or alpha through lambdas. These hold
 * references, so SetTarget also gets the component's life token.
 */
#include "platform/ui/ui_fades.h"

#include "platform/tween/tween_to.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace Platform {

Tween Color(Graphic& graphic, glm::vec4 end, float duration) {
    return To<glm::vec4>([&graphic] { return graphic.color; }, [&graphic](glm::vec4 c) { graphic.color = c; }, end,
                         duration)
        .SetTarget(&graphic, graphic.LifeToken());
}

Tween Alpha(Graphic& graphic, float end, float duration) {
    // Only alpha is written, so red, green and blue changed during the fade are kept; Color
    // overwrites all four.
    return To<float>([&graphic] { return graphic.color.a; }, [&graphic](float a) { graphic.color.a = a; }, end,
                     duration)
        .SetTarget(&graphic, graphic.LifeToken());
}

Tween Alpha(CanvasGroup& group, float end, float duration) {
    return To<float>([&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, end, duration)
        .SetTarget(&group, group.LifeToken());
}

}  // namespace Platform
