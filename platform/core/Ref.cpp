#include "platform/core/Ref.h"

#include "platform/core/GameObject.h"

namespace swell {
namespace {
RefRemapScope* g_scope = nullptr;
}

void RefBase::Record() {
    if (g_scope && !id.IsNone()) g_scope->recorded.push_back(this);
}

RefRemapScope::RefRemapScope() : previous_(g_scope) { g_scope = this; }
RefRemapScope::~RefRemapScope() { g_scope = previous_; }
RefRemapScope* RefRemapScope::Current() { return g_scope; }

// Ref<Transform> only ever holds game object ids.
Transform* TransformOf(Object* gameObject) {
    return gameObject ? &static_cast<GameObject*>(gameObject)->transform : nullptr;
}

Ref<Transform>::Ref(Transform* t) : RefBase(t ? t->gameObject().GetId() : ObjectId{}) {}

}  // namespace swell
