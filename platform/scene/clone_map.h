/*
 * Records which copy stands for which original in a cloned subtree, in two tables keyed by
 * pointer, one for objects and one for components. Entries have to be added before references are
 * remapped, because a lookup that misses hands the original pointer back. Remap rewrites a raw or
 * weak reference in place through Find, and RemapEach does the same over a whole container.
 */
#pragma once

#include <type_traits>
#include <unordered_map>

#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace Platform {

// The originals of a cloned subtree and their copies. Components use it in
// RemapReferences; a reference to something outside the subtree stays as it is.
class CloneMap {
public:
    void Add(const SceneObject& original, SceneObject& copy) { objects_[&original] = &copy; }
    void Add(const Component& original, Component& copy) { components_[&original] = &copy; }

    template <class T>
    T* Find(T* original) const {
        if (!original) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            auto it = components_.find(static_cast<const Component*>(original));
            // The table holds plain Component pointers, so the copy is cast back to T; a copy that
            // is not a T would give null, not the original.
            return it == components_.end() ? original : dynamic_cast<T*>(it->second);
        } else if constexpr (std::is_same_v<std::remove_const_t<T>, SceneObject>) {
            auto it = objects_.find(original);
            return it == objects_.end() ? original : it->second;
        } else {
            static_assert(std::is_same_v<std::remove_const_t<T>, Transform>,
                          "clone references are objects, components or transforms");
            // Transforms need no table: the copied object leads to its own transform.
            auto it = objects_.find(&original->gameObject());
            return it == objects_.end() ? original : &it->second->transform();
        }
    }

    template <class T>
    void Remap(T*& reference) const {
        reference = Find(reference);
    }

    template <class T>
    void Remap(Weak<T>& reference) const {
        if (reference) reference = Weak<T>(Find(reference.Get()));
    }

    // Every reference of a list or an array.
    template <class References>
    void RemapEach(References& references) const {
        for (auto& reference : references) Remap(reference);
    }

private:
    std::unordered_map<const SceneObject*, SceneObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

}  // namespace Platform
