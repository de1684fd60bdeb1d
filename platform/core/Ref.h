// Ref<T>: a reference to a game object or component that reads as none once its target
// is destroyed. Ref<Transform> refers to the node of a game object.
//
// Instantiate() remaps references inside a copied hierarchy: while a copy is made, every
// Ref copy-constructed is recorded (RefRemapScope), and afterwards each one that pointed
// into the original is pointed at the matching object of the copy.
#pragma once
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace swell {

// Ref<Transform> only ever holds game object ids.
inline Transform* TransformOf(Object* gameObject) {
    return gameObject ? &static_cast<GameObject*>(gameObject)->transform : nullptr;
}

class RefBase {
public:
    ObjectId id;
    RefBase() = default;
    explicit RefBase(ObjectId i) : id(i) {}
    RefBase(const RefBase& o) : id(o.id) { Record(); }
    RefBase& operator=(const RefBase& o) = default;

private:
    void Record();
};

// Records the Refs copied while it is alive; used by Instantiate.
class RefRemapScope {
public:
    RefRemapScope();
    ~RefRemapScope();
    ObjectVector<RefBase*> recorded;   // in the context's object memory
    static RefRemapScope* Current();

private:
    RefRemapScope* previous_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target ? target->GetId() : ObjectId{}) {}
    Ref(T& target) : RefBase(target.GetId()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : RefBase(o.id) {}

    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id == o.id; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { id = {}; }
};

// A node is named by its game object's id.
template <>
class Ref<Transform> : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(Transform* t) : RefBase(t ? t->gameObject().GetId() : ObjectId{}) {}
    Ref(Transform& t) : Ref(&t) {}
    Transform* Get() const { return TransformOf(ObjectRegistry::Resolve(id)); }
    Transform* operator->() const { return Get(); }
    Transform& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id == o.id; }
    bool operator==(const Transform* p) const { return Get() == p; }
    void Reset() { id = {}; }
};

}  // namespace swell
