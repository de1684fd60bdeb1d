// A component's subscriptions to the ad SDK's events. Each handler is reached through a
// reference that reads as none once its component is gone, so a late SDK event never
// touches a destroyed component. RemoveAll takes the handlers off the SDK again, unless the
// SDK they were added to has been replaced since (AdNetworkManager::SdkGeneration): that
// one may be gone already, and is left alone.
// A copy starts empty: subscriptions belong to the component that made them.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace swell {

class SdkSubscriptions {
public:
    SdkSubscriptions() = default;
    SdkSubscriptions(const SdkSubscriptions&) {}
    SdkSubscriptions& operator=(const SdkSubscriptions&) { return *this; }

    // Calls (owner.*handler)() on every raise of `event` of the SDK of `generation`; the
    // event's arguments are dropped.
    template <class C, class... Args>
    void Add(uint64_t generation, Event<Args...>& event, C& owner, void (C::*handler)()) {
        Ref<C> ref(owner);
        Subscription id = event.Add([ref, handler](Args...) {
            if (C* c = ref.Get()) (c->*handler)();
        });
        generation_ = generation;
        removers_.push_back([&event, id] { event.Remove(id); });
    }
    bool empty() const { return removers_.empty(); }
    // `currentGeneration`: the SDK in use now.
    void RemoveAll(uint64_t currentGeneration) {
        if (currentGeneration == generation_)
            for (auto& remove : removers_) remove();
        removers_.clear();
    }

private:
    std::vector<std::function<void()>> removers_;
    uint64_t generation_ = 0;
};

}  // namespace swell
