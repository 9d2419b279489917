/*
 * Computes local and world placement, rect layout and sibling order for scene objects. World
 * values are worked out on demand by walking up the parents, with no cache, so a change to an
 * ancestor shows at the next read. The local position is derived from the anchored position plus a
 * reference point in the parent's rect, and its setter does the reverse. SetParent moves ownership
 * between sibling lists, then restores placement and reports activation changes.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Platform {

namespace {
// fmod keeps the sign, so negative results are lifted by a turn: -90 becomes 270, 725 becomes 5,
// and 359.9996 becomes 0.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.f);
    if (wrapped < 0.f) wrapped += 360.f;
    if (wrapped >= 359.9995f) wrapped = 0.f;  // rounding noise just below a full turn
    return wrapped;
}

}  // namespace

glm::quat QuaternionFromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

glm::vec3 EulerFromQuaternion(glm::quat q) {
    float y = 0.f, x = 0.f, z = 0.f;
    // Uses the same axis order as QuaternionFromEuler. The rotation survives the round trip but
    // the angles may not: (100, 0, 0) reads back as (80, 180, 180), because x is extracted within
    // -90 to 90.
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

void Transform::SetLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); }
glm::vec3 Transform::localEulerAngles() const { return EulerFromQuaternion(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { localRotation_ = QuaternionFromEuler(degrees); }

glm::vec3 Transform::localPosition() const { return glm::vec3(AnchorReference() + anchored_, z_); }

void Transform::SetLocalPosition(glm::vec3 p) {
    // Inverse of localPosition(): with the reference point at (-100, -50), a local position of (0,
    // 0) is stored as (100, 50).
    anchored_ = glm::vec2(p) - AnchorReference();
    z_ = p.z;
}

// Composes translation * rotation * scale, so a point is scaled first, then rotated, then moved.
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition());
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    const Transform* up = parent();
    return up ? up->localToWorldMatrix() * localMatrix() : localMatrix();
}

// Needs a non-zero scale on each axis here and in the ancestors, or the matrix has no inverse.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.f));
}

glm::vec3 Transform::position() const {
    const Transform* up = parent();
    // The object's own rotation and scale do not move its origin, so the parent's matrix is
    // enough.
    return up ? up->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(glm::vec3 p) {
    const Transform* up = parent();
    SetLocalPosition(up ? up->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
    const Transform* up = parent();
    return up ? glm::normalize(up->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(glm::quat q) {
    const Transform* up = parent();
    // World rotation is parent * local, so the local part is the parent's inverse times q.
    localRotation_ = glm::normalize(up ? glm::inverse(up->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuaternion(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(QuaternionFromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
    const Transform* up = parent();
    // Multiplies axis by axis without regard to rotation: 2 over 3 gives 6.
    return up ? up->lossyScale() * localScale_ : localScale_;
}

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent_;
    return p ? &p->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject& self = *owner_;
    SceneObject* target = newParent ? &newParent->gameObject() : nullptr;
    // A root given a null parent goes on and ends up last among its scene's roots.
    if (target == self.parent_ && target) return;
    // A parent cannot move under its own descendant.
    if (newParent && newParent->IsChildOf(*this)) return;

    // Read before relinking, since these values depend on the old parent chain.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = self.activeInHierarchy();

    Scene& fromScene = *self.scene_;
    auto& from = self.SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& o) { return o.get() == &self; });
    if (it == from.end()) return;
    // Ownership is taken out first; erasing a full slot would delete the object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);

    Scene& toScene = target ? *target->scene_ : fromScene;
    self.parent_ = target;
    if (target) {
        target->children_.push_back(std::move(owned));
    } else {
        toScene.roots_.push_back(std::move(owned));
    }
    // Descendants hold their own scene pointer, so the whole subtree has to follow.
    if (&toScene != &fromScene) self.SetSceneRecursive(toScene);
    self.RefreshActive();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.f);
        // Divides out the new parent's scale: world 6 under parent 2 gives local 3. A zero parent
        // axis yields 0 instead of a division by zero.
        localScale_ = glm::vec3(parentScale.x != 0.f ? worldScale.x / parentScale.x : 0.f,
                                parentScale.y != 0.f ? worldScale.y / parentScale.y : 0.f,
                                parentScale.z != 0.f ? worldScale.z / parentScale.z : 0.f);
    }
    const bool nowActive = self.activeInHierarchy();
    // Hooks run last, when links, flags and placement are final, and only if the effective state
    // changed.
    if (wasActive != nowActive) self.world().ActivationChanged(self, nowActive);
}

std::size_t Transform::childCount() const { return owner_->children_.size(); }

Transform* Transform::GetChild(std::size_t index) const {
    // Out of range gives null, whereas SceneObject::child throws.
    return index < owner_->children_.size() ? &owner_->children_[index]->transform_ : nullptr;
}

int Transform::GetSiblingIndex() const {
    SceneObject& self = *owner_;
    const auto& siblings = self.SiblingList();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &self) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = owner_->SiblingList();
    const int from = GetSiblingIndex();
    if (from < 0) return;
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    auto owned = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // After the erase, `to` is the final index: moving A from 0 to 2 in A B C D leaves B C D, then
    // B C A D.
    siblings.insert(siblings.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(owner_->SiblingList().size()) - 1); }

// Each path segment is matched against direct children only, taking the first live one in sibling
// order, active or not. "Panel/Title" finds Title under Panel but not deeper down. An empty path
// gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : at->owner_->children_)
            if (child->IsAlive() && child->name() == name) {
                next = &child->transform_;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

glm::vec2 Transform::rectSize() const {
    const Transform* up = parent();
    const glm::vec2 parentSize = up ? up->rectSize() : glm::vec2(0.f);
    // With a parent 200 wide, anchors 0.25 to 0.75 and a delta of 10, the width is 200 * 0.5 + 10
    // = 110. A root has a parent size of zero, so its size is the delta.
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void Transform::SetRectSize(glm::vec2 size) {
    const Transform* up = parent();
    const glm::vec2 parentSize = up ? up->rectSize() : glm::vec2(0.f);
    sizeDelta_ = size - parentSize * (anchorMax_ - anchorMin_);
}

// The point in the parent's local space from which the anchored position is measured. For a 200 x
// 100 parent with pivot 0.5, the rect starts at (-100, -50); with anchors 0 to 1, a pivot of 0
// gives that corner and a pivot of 0.5 gives (0, 0).
glm::vec2 Transform::AnchorReference() const {
    const Transform* up = parent();
    if (!up) return glm::vec2(0.f);
    const glm::vec2 parentSize = up->rectSize();
    const glm::vec2 parentMin = -up->pivot_ * parentSize;
    const glm::vec2 anchorLow = parentMin + parentSize * anchorMin_;
    const glm::vec2 anchorHigh = parentMin + parentSize * anchorMax_;
    return anchorLow + (anchorHigh - anchorLow) * pivot_;
}

// Copies the stored anchored position, not the derived local one, so a copy under a parent of
// another size keeps its place relative to its anchors.
void Transform::CopyPlacementFrom(const Transform& other) {
    anchored_ = other.anchored_;
    z_ = other.z_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    anchorMin_ = other.anchorMin_;
    anchorMax_ = other.anchorMax_;
    pivot_ = other.pivot_;
    sizeDelta_ = other.sizeDelta_;
}

}  // namespace Platform
