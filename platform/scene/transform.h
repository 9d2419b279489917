#pragma once

#include <cstddef>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

class SceneObject;

// Euler degrees applied z, then x, then y (rotation = Ry * Rx * Rz), and back, in 0 .. 360.
glm::quat QuaternionFromEuler(glm::vec3 degrees);
glm::vec3 EulerFromQuaternion(glm::quat rotation);

// Placement of a scene object relative to its parent, and its place in the
// hierarchy. Rotations are quaternions; Euler angles are degrees applied
// z, then x, then y, and read back in 0 .. 360.
//
// Every transform can act as a rect transform (UI): a size from anchors and
// a size delta, a pivot, and an anchored position. The anchored position is
// the stored truth and the local position derives from it and the parent's
// rect, so a child keeps its place relative to its anchors when the parent
// is resized; both move the same coordinate.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return *owner_; }

    // Local placement.
    glm::vec3 localPosition() const;
    void SetLocalPosition(glm::vec3 p);
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) { localScale_ = s; }

    // World placement.
    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const;
    void SetRotation(glm::quat q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // World scale as far as a scale can describe it (exact without skew).
    glm::vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    // Hierarchy.
    Transform* parent() const;
    // Moves this object under `parent` (null: to the root of its scene).
    // worldPositionStays keeps the world placement, else the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform* GetChild(std::size_t index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    // Rect transform.
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetAnchorMin(glm::vec2 a) { anchorMin_ = a; }
    void SetAnchorMax(glm::vec2 a) { anchorMax_ = a; }
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 p) { pivot_ = p; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 s) { sizeDelta_ = s; }
    // Width and height: the anchors' span of the parent's rect plus the size delta.
    glm::vec2 rectSize() const;
    // Sets the size delta so that rectSize() becomes `size`.
    void SetRectSize(glm::vec2 size);
    // The rect in local coordinates: lower-left corner (relative to the pivot) and size.
    glm::vec2 rectMin() const { return -pivot_ * rectSize(); }
    // The pivot's offset from the anchor reference point in the parent's rect.
    glm::vec2 anchoredPosition() const { return anchored_; }
    void SetAnchoredPosition(glm::vec2 p) { anchored_ = p; }

private:
    friend class SceneObject;
    friend class World;
    glm::vec2 AnchorReference() const;
    void CopyPlacementFrom(const Transform& other);

    SceneObject* owner_;
    glm::vec2 anchored_{0.f};
    float z_ = 0.f;
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.f};
};

}  // namespace Platform
