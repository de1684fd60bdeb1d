/*
 * Returns its own object to the pool, which deactivates it; without a pool nothing happens.
 */
#include "content/PoolObject.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace swell {

void PoolObject::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Cleaner"))
        if (swell::Pool* pool = Pool.Get()) pool->CashObject(gameObject());
}

}  // namespace swell
