// Added to every copy a pool clones: returns the copy to its pool when it touches an object
// tagged "Cleaner". The copy's template must carry a trigger volume.
#pragma once
#include "content/Pool.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace swell {

class PoolObject final : public Behaviour<PoolObject> {
public:
    Ref<swell::Pool> Pool;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace swell
