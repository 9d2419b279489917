/*
 * Creates the root object that spans the design canvas.
 */
#include "platform/ui/canvas_root.h"

#include <utility>

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_view.h"

namespace Platform {

SceneObject& CreateCanvasRoot(World& world, std::string name) {
    SceneObject& canvas = world.CreateObject(std::move(name));
    canvas.transform().SetSizeDelta(CanvasView::kDesign);
    // Half of 1920 by 1080 puts the centre at (960, 540).
    canvas.transform().SetLocalPosition({CanvasView::kDesign * 0.5f, 0.f});
    return canvas;
}

}  // namespace Platform
