/*
 * Switches a component on and off and forwards its timed work to the world's routine scheduler.
 * Hooks depend on both the component's own flag and its object's state in the hierarchy, so most
 * calls here need an owner already set.
 */
#include "platform/scene/component.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Platform {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

bool Component::IsActiveAndEnabled() const { return IsAlive() && enabled_ && awake_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_ || !IsAlive()) return;
    enabled_ = enabled;
    // On an inactive object the flag is merely stored; World::Activate reads it when the object
    // comes on.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled) {
        // Activate runs Awake first if it has not run yet.
        world().Activate(*this);
    } else if (live_) {
        // Cleared before the hook, so deactivating the object from inside OnDisable does not raise
        // it twice.
        live_ = false;
        OnDisable();
    }
}

void Component::StartRoutine(std::string name, Routine routine) {
    world().routines().Start(*this, std::move(name), std::move(routine));
}
void Component::StopRoutine(std::string_view name) { world().routines().Stop(*this, name); }
void Component::StopAllRoutines() { world().routines().StopAll(*this); }
bool Component::IsRoutineRunning(std::string_view name) const { return world().routines().IsRunning(*this, name); }

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> call, float repeatRate) {
    world().routines().Invoke(*this, std::move(name), delaySeconds, std::move(call), repeatRate);
}
void Component::CancelInvoke(std::string_view name) { world().routines().CancelInvoke(*this, name); }
void Component::CancelAllInvokes() { world().routines().CancelAllInvokes(*this); }
bool Component::IsInvoking(std::string_view name) const { return world().routines().IsInvoking(*this, name); }

}  // namespace Platform
