#pragma once

#include <memory>

namespace Platform {

// Something that can be destroyed while others still point at it. Pointers
// that may outlive their target hold a Weak<T> and ask it before each use.
class Lifetime {
public:
    Lifetime() : life_(std::make_shared<bool>(true)) {}
    // A copy is a new thing with a life of its own.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() { *life_ = false; }

    bool IsAlive() const { return *life_; }
    std::shared_ptr<const bool> LifeToken() const { return life_; }

protected:
    void EndLife() { *life_ = false; }

private:
    std::shared_ptr<bool> life_;
};

// A non-owning pointer that turns null once its target's life has ended.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* target) : ptr_(target), life_(target ? target->LifeToken() : nullptr) {}  // NOLINT: implicit by design

    T* Get() const { return life_ && *life_ ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The address it was made from, alive or not: a key for lookups.
    T* Raw() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const bool> life_;
};

}  // namespace Platform
