/*
 * Defines the destructor where SceneObject is complete, as deleting roots requires.
 */
#include "platform/scene/scene.h"

#include "platform/scene/scene_object.h"

namespace Platform {

Scene::~Scene() = default;

}  // namespace Platform
