#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/clone_map.h"
#include "platform/scene/component.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace Platform {

class FrameTime;

// Owns every loaded scene and runs the lifecycle of their objects.
//
// Destruction takes effect at once: callbacks run, the object leaves the
// hierarchy and every Weak to it turns null before Destroy returns. Its memory
// is released at the end of the frame, so code that still holds a raw pointer
// during the same tick or callback touches valid, if dead, memory.
class World {
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Scene& CreateScene(std::string name);
    void DestroyScene(Scene& scene);
    Scene* FindScene(std::string_view name) const;
    std::size_t sceneCount() const { return scenes_.size(); }
    Scene& scene(std::size_t index) const { return *scenes_.at(index); }
    // Where new root objects go; the first scene made if none was chosen.
    Scene& activeScene();
    void SetActiveScene(Scene& scene) { active_ = &scene; }

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Copies a template with its subtree and components under `parent`
    // (null: the active scene's root), keeping the local placement values.
    // References that point inside the copied subtree are remapped to the copies.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    template <class T>
    T& Instantiate(const T& original, Transform* parent = nullptr) {
        CloneMap map;
        InstantiateWithMap(original.gameObject(), parent, map);
        return *map.Find(const_cast<T*>(&original));
    }

    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    // Depth-first search over all scenes, parent before children.
    SceneObject* Find(std::string_view name, bool includeInactive = false) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const auto& scene : scenes_)
            for (const auto& root : scene->roots_) {
                if (!includeInactive && !root->activeSelf()) continue;
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
            }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& scene : scenes_)
            for (const auto& root : scene->roots_) {
                if (!includeInactive && !root->activeSelf()) continue;
                for (T* t : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
            }
        return found;
    }

    // While a build is open, Awake and OnEnable wait for its end, so that the
    // builder can set fields first. Builds nest.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    class BuildScope {
    public:
        explicit BuildScope(World& world) : world_(world) { world_.BeginBuild(); }
        ~BuildScope() { world_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // One frame: Start where due, Update, routines, LateUpdate; only objects
    // active in the hierarchy, in hierarchy order.
    void Tick(const FrameTime& time);
    // Releases the memory of what was destroyed.
    void EndFrame();

    RoutineScheduler& routines() { return routines_; }
    std::size_t objectCount() const;

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    void ComponentAdded(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    // The object's active-in-hierarchy state changed; run the subtree's hooks.
    void ActivationChanged(SceneObject& object, bool nowActive);
    void InstantiateWithMap(const SceneObject& original, Transform* parent, CloneMap& map);
    std::unique_ptr<SceneObject> CopySubtree(const SceneObject& original, Scene& scene, CloneMap& map,
                                             std::vector<Component*>& copies);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    static void CollectSubtree(SceneObject& object, bool includeInactive, std::vector<Weak<SceneObject>>& out);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    int buildDepth_ = 0;
    std::vector<Weak<Component>> pendingAwake_;
    std::vector<Component*> tickList_;
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<std::unique_ptr<Scene>> deadScenes_;
    RoutineScheduler routines_;
};

}  // namespace Platform
