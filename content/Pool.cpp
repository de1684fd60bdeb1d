#include "content/Pool.h"

#include <algorithm>

#include "content/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace swell {

void Pool::OnCreate() {
    ObjectName name = Template ? Template->name : ObjectName();
    GameObject& parent = Scene::Current()->CreateObject(name + "Parent");
    _parent = parent.transform;
    if (!Template) Log::Error("pool without a template: it hands out nothing", &gameObject());
    // Reuse never reallocates below this.
    _cashedObjects.reserve(size_t(std::max(prewarmCount, 32)));
    if (prewarmCount <= 0 || !Template) return;
    // Prewarmed copies wait in the cache but stay active (at the template's place, out of
    // sight) through the first frame, so that their first-frame calls (props that paint
    // themselves then, for one) run now and not when a copy is first handed out in play.
    for (int i = 0; i < prewarmCount; ++i) _cashedObjects.emplace_back(CloneTemplate());
    // The scene drops the call once this pool is gone; `this` alone also keeps the callback
    // in place, with no block of its own.
    CallLater(
        [this] {
            for (const Ref<GameObject>& r : _cashedObjects)
                if (GameObject* o = r.Get()) o->SetActive(false);
        },
        0);
}

Transform* Pool::Parent() const { return _parent.Get(); }

GameObject& Pool::CloneTemplate() {
    GameObject& clone = Instantiate(*Template);   // at the template's position and rotation
    if (Transform* p = _parent.Get()) clone.transform.SetParent(p, true);
    clone.AddComponent<PoolObject>().Pool = this;
    return clone;
}

bool Pool::GetObject(float height, GameObject*& obj) {
    obj = nullptr;
    if (!isEnabled) return true;
    if (height < heightRange.x || height > heightRange.y) return false;
    // Copies destroyed while waiting (a level end, a scenery sweep) are skipped.
    while (!_cashedObjects.empty() && !_cashedObjects.front()) _cashedObjects.erase(_cashedObjects.begin());
    if (_cashedObjects.empty()) {
        if (Template) obj = &CloneTemplate();
        return true;
    }
    obj = _cashedObjects.front().Get();
    _cashedObjects.erase(_cashedObjects.begin());
    obj->SetActive(true);
    return true;
}

bool Pool::IsObjectCollising(Vector3 position, float radius) const {
    for (const auto& ref : _cashedObjects) {
        GameObject* o = ref.Get();
        if (!o) continue;
        if ((o->transform.position() - position).SqrLength() <= radius) return true;
    }
    return false;
}

void Pool::CashObject(GameObject& object) {
    object.SetActive(false);
    _cashedObjects.emplace_back(object);
}

void Pool::DetroyObject(GameObject& object) {
    auto it = std::find_if(_cashedObjects.begin(), _cashedObjects.end(),
                           [&](const Ref<GameObject>& r) { return r.Get() == &object; });
    if (it != _cashedObjects.end()) _cashedObjects.erase(it);
    Destroy(object);
}

}  // namespace swell
