#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace Platform {

class Scene;
class World;

// A node of the scene graph: a name, an active flag, a transform, ordered
// children that it owns, and components. Made and destroyed through World.
class SceneObject final : public Lifetime {
public:
    SceneObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return inHierarchy_ && IsAlive(); }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    World& world() const;

    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const { return children_.at(index).get(); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) found.push_back(t);
        return found;
    }
    // This object and its descendants, depth first, parent before children.
    // Inactive descendants count only when asked for; this object always counts.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>()) found.push_back(t);
            return true;
        });
        return found;
    }
    // This object or the nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Calls visit(object) for this object and its descendants, parent before
    // children, until visit returns false. Skips inactive subtrees unless asked.
    template <class Visit>
    bool VisitSubtree(bool includeInactive, Visit&& visit) const {
        if (!visit(*this)) return false;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            if (!child->VisitSubtree(includeInactive, visit)) return false;
        }
        return true;
    }

private:
    friend class Transform;
    friend class World;
    template <class T>
    static std::unique_ptr<Component> CopyAs(const Component& original);
    void Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    void SetSceneRecursive(Scene& scene);
    // Recomputes the cached active-in-hierarchy flag of this subtree.
    void RefreshActive();
    // The list that owns this object: its parent's children or its scene's roots.
    std::vector<std::unique_ptr<SceneObject>>& SiblingList();

    std::string name_;
    bool activeSelf_ = true;
    bool inHierarchy_ = true;  // cached: the tick asks for every component
    bool destroying_ = false;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

template <class T>
std::unique_ptr<Component> SceneObject::CopyAs(const Component& original) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(original));
    } else {
        return nullptr;
    }
}

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), &CopyAs<T>);
    return raw;
}

}  // namespace Platform
