/*
 * Keeps an object's cached active state, scene pointer and component ownership in step with the
 * tree, and tells the world when hooks may be due.
 */
#include "platform/scene/scene_object.h"

#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace Platform {

SceneObject::~SceneObject() {
    // Children before components, newest first, mirroring construction.
    children_.clear();
    components_.clear();
}

World& SceneObject::world() const { return scene_->world(); }

void SceneObject::RefreshActive() {
    // The parent's flag must be current before its children read it, hence the top-down walk.
    inHierarchy_ = activeSelf_ && (!parent_ || parent_->inHierarchy_);
    for (auto& child : children_) child->RefreshActive();
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_ || !IsAlive()) return;
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    RefreshActive();
    // Under an inactive parent the effective state stays off either way, so no hook is due.
    if (parentActive) world().ActivationChanged(*this, active);
}

void SceneObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    component->owner_ = this;
    component->cloner_ = cloner;
    Component& raw = *component;
    components_.push_back(std::move(component));
    // Comes last because Awake may run inside this call and needs the owner and the list entry in
    // place.
    world().ComponentAdded(raw);
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

}  // namespace Platform
