/*
 * Owns the scenes and drives the lifecycle hooks of their components. New and cloned components
 * reach Activate, which runs Awake and OnEnable at once or queues them while a build is open;
 * EndBuild drains that queue. Tick runs Start, Update, routines and LateUpdate over one list
 * gathered at its beginning. Destroyed scenes, objects and components are ended and unlinked at
 * once but stay in memory until EndFrame, so pointers held further up the call stack remain usable
 * for the rest of the frame.
 */
#include "platform/scene/world.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/time/frame_time.h"

namespace Platform {

// Scenes go through DestroyScene while the members still exist, because the hooks it raises may
// call back into the world.
World::~World() {
    while (!scenes_.empty()) DestroyScene(*scenes_.back());
}

Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), *this));
    if (!active_) active_ = scenes_.back().get();
    return *scenes_.back();
}

void World::DestroyScene(Scene& scene) {
    while (!scene.roots_.empty()) Destroy(*scene.roots_.back());
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    // Parked, not freed: dead objects still hold a plain pointer to their scene.
    deadScenes_.push_back(std::move(*it));
    scenes_.erase(it);
    // The oldest remaining scene takes over, or none.
    if (active_ == &scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& scene : scenes_)
        if (scene->name() == name) return scene.get();
    return nullptr;
}

Scene& World::activeScene() {
    // CreateScene makes its scene active when there is no active one, so active_ is set
    // afterwards.
    if (!active_) CreateScene("Untitled");
    return *active_;
}

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : activeScene();
    auto object = std::make_unique<SceneObject>(std::move(name), scene);
    SceneObject& raw = *object;
    if (parent) {
        raw.parent_ = &parent->gameObject();
        parent->gameObject().children_.push_back(std::move(object));
    } else {
        scene.roots_.push_back(std::move(object));
    }
    // The cached flag starts out true and must be corrected for an inactive parent before
    // components are added.
    raw.RefreshActive();
    return raw;
}

void World::ComponentAdded(Component& component) {
    if (component.gameObject().activeInHierarchy()) Activate(component);
}

// Brings a component as far as its state allows and may be called repeatedly: awake_ guards Awake
// and live_ guards OnEnable. During a build, a component that has not woken is queued once and the
// call returns.
void World::Activate(Component& c) {
    if (!c.IsAlive()) return;
    if (!c.awake_) {
        if (buildDepth_ > 0) {
            if (!c.awakeQueued_) {
                c.awakeQueued_ = true;
                pendingAwake_.push_back(&c);
            }
            return;
        }
        c.awake_ = true;
        c.Awake();
    }
    // Checked again after Awake, which may have destroyed or disabled the component or switched
    // its object off.
    if (c.IsAlive() && c.enabled_ && !c.live_ && c.gameObject().activeInHierarchy()) {
        c.live_ = true;
        c.OnEnable();
    }
}

void World::Deactivate(Component& c) {
    // Comes before the live_ test so that routines and delayed calls end even when no OnDisable is
    // due.
    routines_.StopAll(c);
    routines_.CancelAllInvokes(c);
    if (!c.live_) return;
    c.live_ = false;
    c.OnDisable();
}

void World::EndBuild() {
    // Only the outermost build drains the queue; nested ones just lower the depth.
    if (--buildDepth_ > 0) return;
    // Awake may build more; those wake in the same pass, in order.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i].Get();
        if (!c) continue;
        // Reset before the activity test, so a component skipped here as inactive can be queued by
        // a later build.
        c->awakeQueued_ = false;
        if (c->gameObject().activeInHierarchy()) Activate(*c);
    }
    pendingAwake_.clear();
}

void World::CollectSubtree(SceneObject& object, bool includeInactive, std::vector<Weak<SceneObject>>& out) {
    object.VisitSubtree(includeInactive, [&](const SceneObject& o) {
        out.emplace_back(const_cast<SceneObject*>(&o));
        return true;
    });
}

void World::ActivationChanged(SceneObject& object, bool nowActive) {
    // Hooks may change the hierarchy, so walk a snapshot and re-check each step.
    std::vector<Weak<SceneObject>> subtree;
    // Children switched off by their own flag are left out, since their effective state does not
    // change.
    CollectSubtree(object, false, subtree);
    for (const auto& weak : subtree) {
        SceneObject* o = weak.Get();
        if (!o) continue;
        std::vector<Weak<Component>> list;
        for (const auto& c : o->components_) list.emplace_back(c.get());
        for (const auto& wc : list) {
            Component* c = wc.Get();
            if (!c) continue;
            // An earlier hook in this walk may have switched the object off again.
            if (nowActive && o->activeInHierarchy()) {
                Activate(*c);
            } else if (!nowActive) {
                Deactivate(*c);
            }
        }
    }
}

// Copies live components and children depth first and records each pair in the map. Owners are set
// directly instead of through Attach, so no hook can run on a half-built copy. The result is not
// yet linked into the scene.
std::unique_ptr<SceneObject> World::CopySubtree(const SceneObject& original, Scene& scene, CloneMap& map,
                                                std::vector<Component*>& copies) {
    auto copy = std::make_unique<SceneObject>(original.name_, scene);
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_.CopyPlacementFrom(original.transform_);
    map.Add(original, *copy);
    for (const auto& component : original.components_) {
        if (!component->IsAlive()) continue;
        std::unique_ptr<Component> duplicate = component->cloner_ ? component->cloner_(*component) : nullptr;
        // A null duplicate means the type cannot be copied; the clone goes on without that
        // component.
        if (!duplicate) {
            Log::Write("Cannot copy a component of " + original.name_ + ": its type has no copy constructor");
            continue;
        }
        duplicate->owner_ = copy.get();
        duplicate->cloner_ = component->cloner_;
        map.Add(*component, *duplicate);
        copies.push_back(duplicate.get());
        copy->components_.push_back(std::move(duplicate));
    }
    for (const auto& child : original.children_) {
        if (!child->IsAlive()) continue;
        auto childCopy = CopySubtree(*child, scene, map, copies);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

void World::InstantiateWithMap(const SceneObject& original, Transform* parent, CloneMap& map) {
    Scene& scene = parent ? parent->gameObject().scene() : activeScene();
    std::vector<Component*> copies;
    auto copy = CopySubtree(original, scene, map, copies);
    // Runs after the full copy, when the map knows each target, and before any copy wakes.
    for (Component* c : copies) c->RemapReferences(map);

    SceneObject& raw = *copy;
    if (parent) {
        raw.parent_ = &parent->gameObject();
        parent->gameObject().children_.push_back(std::move(copy));
    } else {
        scene.roots_.push_back(std::move(copy));
    }
    raw.RefreshActive();
    BuildScope build(*this);  // the whole copy is wired before any of it wakes
    // Inside the build scope Activate just queues these components, so no hook runs while this
    // loop walks the raw pointers.
    for (Component* c : copies)
        if (c->gameObject().activeInHierarchy()) Activate(*c);
}

SceneObject& World::Instantiate(const SceneObject& original, Transform* parent) {
    CloneMap map;
    InstantiateWithMap(original, parent, map);
    // CopySubtree has mapped the root, so this lookup yields the copy and not the original.
    return *map.Find(const_cast<SceneObject*>(&original));
}

std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
    auto& siblings = object.SiblingList();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == siblings.end()) return nullptr;
    auto owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

// Works in passes over the whole subtree: mark, deactivate, OnDestroy, end life, detach. OnDestroy
// hooks therefore run while the rest of the subtree has not yet been ended by this call.
void World::Destroy(SceneObject& object) {
    if (!object.IsAlive() || object.destroying_) return;
    std::vector<Weak<SceneObject>> subtree;
    CollectSubtree(object, true, subtree);
    // Marks descendants too, so a hook that destroys one of them returns early and leaves the work
    // to this call.
    for (const auto& weak : subtree)
        if (SceneObject* o = weak.Get()) o->destroying_ = true;

    for (const auto& weak : subtree) {
        SceneObject* o = weak.Get();
        if (!o) continue;
        // Goes by index because a hook may add components and reallocate the list.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.IsAlive()) Deactivate(c);
        }
    }
    for (const auto& weak : subtree) {
        SceneObject* o = weak.Get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.IsAlive()) continue;
            const bool wasAwake = c.awake_;
            // Cleared before the hook, so destroying the same component from inside it does not
            // raise OnDestroy again. A component that never woke gets no OnDestroy.
            c.awake_ = false;
            if (wasAwake) c.OnDestroy();
        }
    }
    for (const auto& weak : subtree) {
        SceneObject* o = weak.Get();
        if (!o) continue;
        for (const auto& c : o->components_) {
            c->EndLife();
        }
        o->EndLife();
    }
    // Detaching the top object is enough; its descendants move with it as owned children.
    if (auto owned = Detach(object)) deadObjects_.push_back(std::move(owned));
}

void World::Destroy(Component& component) {
    if (!component.IsAlive()) return;
    Deactivate(component);
    if (component.awake_) {
        component.awake_ = false;
        component.OnDestroy();
    }
    component.EndLife();
    auto& list = component.gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it == list.end()) return;
    // Kept until EndFrame because tickList_ may still point at it.
    deadComponents_.push_back(std::move(*it));
    list.erase(it);
}

SceneObject* World::Find(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    for (const auto& scene : scenes_)
        for (const auto& root : scene->roots_) {
            // VisitSubtree visits its starting object even when inactive, so roots are tested
            // here.
            if (!includeInactive && !root->activeSelf()) continue;
            root->VisitSubtree(includeInactive, [&](const SceneObject& o) {
                if (o.name() == name) found = const_cast<SceneObject*>(&o);
                return found == nullptr;
            });
            if (found) return found;
        }
    return nullptr;
}

void World::Tick(const FrameTime& time) {
    // The list is fixed for the whole tick; a component added by a hook gets its Start in a later
    // tick at the earliest.
    tickList_.clear();
    for (const auto& scene : scenes_)
        for (const auto& root : scene->roots_) {
            if (!root->activeSelf()) continue;
            root->VisitSubtree(false, [&](const SceneObject& o) {
                for (const auto& c : o.components_) tickList_.push_back(c.get());
                return true;
            });
        }
    // Components met here stay in memory until EndFrame even if destroyed now.
    for (Component* c : tickList_) {
        // Start runs for the whole list before the first Update, so an Update can rely on the
        // Start of other active components. One that is disabled now is tried again next tick.
        if (!c->started_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
    for (Component* c : tickList_)
        if (c->started_ && c->IsActiveAndEnabled()) c->Update();
    // Routines run between Update and LateUpdate, so LateUpdate sees what they changed.
    routines_.Tick(time);
    for (Component* c : tickList_)
        if (c->started_ && c->IsActiveAndEnabled()) c->LateUpdate();
}

void World::EndFrame() {
    // Cleared first, as it holds raw pointers to components about to be freed. For that reason
    // EndFrame must not be called from within Tick.
    tickList_.clear();
    deadComponents_.clear();
    deadObjects_.clear();
    deadScenes_.clear();
}

// Counts inactive objects as well; destroyed ones are already detached from the roots.
std::size_t World::objectCount() const {
    std::size_t count = 0;
    for (const auto& scene : scenes_)
        for (const auto& root : scene->roots_)
            root->VisitSubtree(true, [&](const SceneObject&) {
                ++count;
                return true;
            });
    return count;
}

}  // namespace Platform
