/*
 * Queues scene requests and carries them out in one batch at a frame boundary. Load and Unload
 * just append to pending_; ApplyPending takes the queue and either destroys a scene or lets Build
 * fill a new one through its registered builder.
 */
#include "platform/scene/scene_manager.h"

#include "platform/core/log.h"
#include "platform/scene/world.h"

namespace Platform {

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::Load(std::string_view name, LoadMode mode) {
    if (!IsRegistered(name)) {
        Log::Write("Cannot load scene \"" + std::string(name) + "\": no scene of that name is registered");
        return false;
    }
    pending_.push_back({Request::Kind::Load, std::string(name), mode});
    return true;
}

void SceneManager::Unload(std::string_view name) {
    // The mode is a filler; ApplyPending does not read it for an unload.
    pending_.push_back({Request::Kind::Unload, std::string(name), LoadMode::Additive});
}

bool SceneManager::IsLoaded(std::string_view name) const { return world_.FindScene(name) != nullptr; }

void SceneManager::ApplyPending() {
    // Builders may queue further requests; those wait for the next boundary.
    std::vector<Request> requests;
    requests.swap(pending_);
    for (const Request& request : requests) {
        if (request.kind == Request::Kind::Unload) {
            // An unload whose scene is not loaded by its turn is ignored.
            if (Scene* scene = world_.FindScene(request.name)) world_.DestroyScene(*scene);
            continue;
        }
        Build(request.name, request.mode);
    }
}

void SceneManager::Build(const std::string& name, LoadMode mode) {
    if (mode == LoadMode::Single) {
        while (world_.sceneCount() > 0) world_.DestroyScene(world_.scene(world_.sceneCount() - 1));
    } else if (IsLoaded(name)) {
        return;
    }
    // Tests sceneCount first because activeScene() would create a scene when there is none.
    Scene* previousActive = world_.sceneCount() > 0 ? &world_.activeScene() : nullptr;
    Scene& scene = world_.CreateScene(name);
    // Objects built without a parent go to the active scene, so the new one must be active while
    // its builder runs.
    world_.SetActiveScene(scene);
    {
        World::BuildScope build(world_);
        builders_.find(name)->second(scene);
    }
    // An added scene leaves the active scene where it was.
    if (mode == LoadMode::Additive && previousActive) world_.SetActiveScene(*previousActive);
    onLoaded.Raise(scene);
}

}  // namespace Platform
