/*
 * Drops whatever world rotation the node has at its first frame.
 */
#include "race/RotateMoney.h"

#include "platform/core/Transform.h"

namespace swell {

void RotateMoney::OnStart() { transform().SetRotation(Quaternion::Identity()); }

}  // namespace swell
