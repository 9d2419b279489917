/*
 * Queues scene and overlay requests and carries them out in order in ApplyPending, making and
 * destroying the scenes through World. Overlays form one list with the top at the back, where an
 * entry names a scene or points weakly at a panel. Entries whose scene or panel has gone are
 * skipped by the queries, so answers do not depend on when the list was last tidied.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace Platform {

void SceneManager::Register(std::string name, Builder builder, SceneKind kind) {
    // Registering a name again replaces its builder and kind.
    builders_[std::move(name)] = {std::move(builder), kind};
}

bool SceneManager::Load(std::string_view name, LoadMode mode) {
    if (!IsRegistered(name)) {
        Log::Write("Cannot load scene \"" + std::string(name) + "\": no scene of that name is registered");
        return false;
    }
    pending_.push_back({Request::Kind::Load, std::string(name), mode, {}});
    return true;
}

void SceneManager::Unload(std::string_view name) { pending_.push_back({Request::Kind::Unload, std::string(name), LoadMode::Additive, {}}); }

bool SceneManager::IsLoaded(std::string_view name) const { return world_.FindScene(name) != nullptr; }

void SceneManager::PushOverlay(SceneObject& panel) { pending_.push_back({Request::Kind::Push, {}, {}, &panel}); }

void SceneManager::PopOverlay(SceneObject& panel) { pending_.push_back({Request::Kind::Pop, {}, {}, &panel}); }

bool SceneManager::Holds(const Overlay& overlay) const {
    // A panel entry has an empty scene name, so once its panel is gone it holds nothing.
    return overlay.panel ? true : !overlay.scene.empty() && IsLoaded(overlay.scene);
}

const SceneManager::Overlay* SceneManager::Top() const {
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
        if (Holds(*it)) return &*it;
    return nullptr;
}

std::size_t SceneManager::overlayCount() const {
    return static_cast<std::size_t>(
        std::count_if(overlays_.begin(), overlays_.end(), [this](const Overlay& o) { return Holds(o); }));
}

bool SceneManager::IsCovered(const SceneObject& object) const {
    const Overlay* top = Top();
    if (!top) return false;
    // A panel covers by hierarchy, so objects of its own scene outside it are covered too; an
    // overlay scene covers by scene name.
    if (const SceneObject* panel = top->panel.Get()) return !object.transform().IsChildOf(panel->transform());
    return object.scene().name() != top->scene;
}

void SceneManager::Remove(const Overlay& overlay) {
    std::erase_if(overlays_, [&](const Overlay& o) {
        // Entries that no longer hold are dropped along the way, whichever overlay was asked for.
        return !Holds(o) || (overlay.panel ? o.panel.Get() == overlay.panel.Get() : o.scene == overlay.scene);
    });
}

void SceneManager::ApplyPending() {
    // Builders may queue further requests; those wait for the next boundary.
    std::vector<Request> requests;
    // Swapping first also keeps the loop on a list that new requests cannot grow.
    requests.swap(pending_);
    for (Request& request : requests) {
        switch (request.kind) {
            case Request::Kind::Unload:
                if (Scene* scene = world_.FindScene(request.name)) world_.DestroyScene(*scene);
                Remove({request.name, {}});
                break;
            case Request::Kind::Load:
                Build(request.name, request.mode);
                break;
            case Request::Kind::Push:
                // A panel gone before the boundary never covers anything.
                if (!request.panel) break;
                // Taken out first, so a panel is never on the stack twice.
                Remove({{}, request.panel});
                overlays_.push_back({{}, request.panel});
                break;
            case Request::Kind::Pop:
                if (request.panel) Remove({{}, request.panel});
                break;
        }
    }
    // What left with its scene leaves the stack.
    std::erase_if(overlays_, [this](const Overlay& o) { return !Holds(o); });
}

void SceneManager::Build(const std::string& name, LoadMode mode) {
    // Single also tears down a loaded scene of the same name and builds it afresh; Additive
    // returns early for one, without raising onLoaded.
    if (mode == LoadMode::Single) {
        while (world_.sceneCount() > 0) world_.DestroyScene(world_.scene(world_.sceneCount() - 1));
        overlays_.clear();
    } else if (IsLoaded(name)) {
        return;
    }
    // Null after a Single load, which has just destroyed every scene.
    Scene* previousActive = world_.sceneCount() > 0 ? &world_.activeScene() : nullptr;
    Scene& scene = world_.CreateScene(name);
    // The lookup needs no check: Load queues only registered names, and names are never taken out.
    const Entry& entry = builders_.find(name)->second;
    if (entry.kind == SceneKind::Overlay) overlays_.push_back({name, {}});
    // The new scene is the active one while its builder runs.
    world_.SetActiveScene(scene);
    {
        // The scope closes before onLoaded is raised, so the Awake calls held back until the end
        // of the build come before its listeners.
        World::BuildScope build(world_);
        entry.builder(scene);
    }
    // An added scene leaves the active scene where it was.
    if (mode == LoadMode::Additive && previousActive) world_.SetActiveScene(*previousActive);
    onLoaded.Raise(scene);
}

}  // namespace Platform
