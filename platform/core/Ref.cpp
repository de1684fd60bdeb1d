/*
 * Keeps the current remap scope in the engine context, with outer scopes linked through previous_,
 * and enters each copied non-empty reference in the innermost one.
 */
#include "platform/core/Ref.h"

#include "platform/core/GameObject.h"

namespace swell {
void RefBase::Record() {
    RefRemapScope* scope = EngineContext::Current().refRemap;
    if (scope && !id.IsNone()) scope->recorded.push_back(this);
}

RefRemapScope::RefRemapScope() : previous_(EngineContext::Current().refRemap) { EngineContext::Current().refRemap = this; }
RefRemapScope::~RefRemapScope() { EngineContext::Current().refRemap = previous_; }
RefRemapScope* RefRemapScope::Current() { return EngineContext::Current().refRemap; }

}  // namespace swell
