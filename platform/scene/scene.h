/*
 * Holds a scene's name, its world and the list that owns its root objects. SceneObject, Transform
 * and World edit that list directly as friends.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class SceneObject;
class World;

// A named set of root objects that load and unload together.
class Scene {
public:
    Scene(std::string name, World& world) : name_(std::move(name)), world_(&world) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    World& world() const { return *world_; }
    std::size_t rootCount() const { return roots_.size(); }
    // An index past the last root throws std::out_of_range, because at() checks the range.
    SceneObject* root(std::size_t index) const { return roots_.at(index).get(); }

private:
    friend class SceneObject;
    friend class Transform;
    friend class World;
    std::string name_;
    World* world_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace Platform
