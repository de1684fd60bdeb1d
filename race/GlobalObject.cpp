/*
 * Keeps its game object across scene loads from the first frame on.
 */
#include "race/GlobalObject.h"

#include "platform/core/Scene.h"

namespace swell {

void GlobalObject::OnStart() { DontDestroyOnLoad(gameObject()); }

}  // namespace swell
