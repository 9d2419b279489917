#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/lifetime.h"
#include "platform/scene/routine.h"

namespace Platform {

class CloneMap;
class SceneObject;
class Transform;
class World;

// Behaviour attached to a scene object. The world calls the lifecycle hooks:
// Awake once, the first time the object is active in the hierarchy (at the end
// of the current build, so fields set by a builder are in place); OnEnable and
// OnDisable as the component or its object switches on and off; Start before
// its first Update; Update once per frame while active and enabled; OnDestroy
// when it or its object is destroyed.
class Component : public Lifetime {
public:
    Component() = default;
    // A copy belongs to no object yet and has run no lifecycle hook.
    Component(const Component& other) : Lifetime(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;

    // Timed routines by name; a routine of an inactive or destroyed object stops.
    // The routine runs at once up to its first wait.
    void StartRoutine(std::string name, Routine routine);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    // Delayed calls by name, on the game clock. A repeat rate above 0 repeats.
    void Invoke(std::string name, float delaySeconds, std::function<void()> call, float repeatRate = 0.f);
    void CancelInvoke(std::string_view name);
    void CancelAllInvokes();
    bool IsInvoking(std::string_view name) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // After a clone: point references into the original subtree at the copies.
    virtual void RemapReferences(const CloneMap& map) { (void)map; }

private:
    friend class World;
    friend class SceneObject;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    SceneObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;  // Awake has run
    bool awakeQueued_ = false;
    bool started_ = false;  // Start has run
    bool live_ = false;     // OnEnable ran and OnDisable has not yet
};

}  // namespace Platform
