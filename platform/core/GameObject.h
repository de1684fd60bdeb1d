// A scene object: name, tag, active flag, one node and its components.
// Created through the Scene (Scene::CreateObject, Instantiate); owned by it.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace swell {

class GameObject final : public Object {
public:
    // The node first: with the object's start, its pose is on the object's first line.
    Transform transform{*this};
    ObjectName name;
    std::string tag = "Untagged";

    GameObject(Scene& scene, std::string_view objectName, bool isTemplate);
    ~GameObject() override;

    Scene& scene() const { return *scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Templates live outside the running scene: no calls, no physics.
    bool isTemplate() const { return template_; }
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (T* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T, class Alloc>
    void GetComponents(std::vector<T*, Alloc>& out) const {
        for (auto& c : components_)
            if (T* t = As<T>(c.get())) out.push_back(t);
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform.children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T, class Alloc>
    void GetComponentsInChildren(std::vector<T*, Alloc>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return;
        GetComponents(out);
        for (Transform* c : transform.children()) c->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    using ComponentList = ObjectVector<std::unique_ptr<Component>>;   // in the context's object memory
    const ComponentList& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    // A final kind is only ever the component's own type: comparing types costs less than a
    // cast that searches the hierarchy, most of all when it fails.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else return dynamic_cast<T*>(c);
    }
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    void RefreshActive(bool parentActive);

    Scene* scene_;
    ComponentList components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool template_ = false;
    bool persistent_ = false;      // survives scene loads
    bool destroyPending_ = false;
    size_t sceneIndex_ = 0;        // position in Scene::objects_
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace swell
