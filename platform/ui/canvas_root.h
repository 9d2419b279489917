#pragma once

#include <string>

namespace Platform {

class SceneObject;
class World;

// A root object whose rect is the whole design canvas, centred on it, so
// that children anchor to the canvas's edges and place in canvas units.
SceneObject& CreateCanvasRoot(World& world, std::string name = "Canvas");

}  // namespace Platform
