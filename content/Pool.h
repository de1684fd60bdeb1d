// Hands out copies of one template object and takes them back once they have passed out of
// play, so a level does not clone and destroy an object for every placement.
// - `GetObject(h)`: a switched-off pool accepts every request and gives nothing; a height
//   outside `heightRange` (inclusive) is refused; otherwise the copy that has waited longest
//   is made active again (it keeps its old place) or, when none waits, a new clone is made
//   under the pool's parent node ("<template name>Parent"). The caller places the copy.
// - `CashObject`: deactivates a copy and queues it for reuse, first in, first out.
// - Copies carry a `PoolObject` that calls `CashObject` when they touch a "Cleaner".
// The pool keeps no list of copies in play; the cache never shrinks except by destruction.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace swell {

class GameObject;
class Transform;

class Pool final : public Behaviour<Pool> {
public:
    // Authoring.
    bool isBothWaves = false;        // the template spans both wave lanes: placed once
    Vector2 heightRange{0, 36};      // x lowest, y highest height served, both inclusive
    bool isEnabled = true;           // false: hands out nothing
    Ref<GameObject> Template;        // what is cloned
    bool randomRotation = false;     // read by the scenery generator, not by the pool
    int prewarmCount = 0;            // copies cloned into the cache on creation (inactive from the end of the first frame)

    bool IsBothWaves() const { return isBothWaves; }

    // True when the request is accepted; `obj` is the copy to place, or nullptr when the
    // pool is switched off. False (and nullptr) for a height outside `heightRange`.
    bool GetObject(float height, GameObject*& obj);
    // True when a waiting copy's squared distance from `position` is at most `radius`
    // (the radius is compared with the squared distance as it is).
    bool IsObjectCollising(Vector3 position, float radius) const;
    void CashObject(GameObject& object);
    // Takes the object out of the cache (when it waits there) and destroys it.
    void DetroyObject(GameObject& object);

    size_t CachedCount() const { return _cashedObjects.size(); }
    Transform* Parent() const;

    void OnCreate() override;

private:
    GameObject& CloneTemplate();

    ObjectVector<Ref<GameObject>> _cashedObjects;   // waiting copies, oldest first
    Ref<Transform> _parent;
};

}  // namespace swell
