// A placement's subscriptions to the ad SDK's events. Each handler is reached through a
// reference that reads as none once its component is gone, so a late SDK event never
// touches a destroyed component; RemoveAll takes the handlers off the SDK again.
// A copy starts empty: subscriptions belong to the component that made them.
#pragma once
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

    // Calls (owner.*handler)() on every raise of `event`; the event's arguments are dropped.
    template <class C, class... Args>
    void Add(Event<Args...>& event, C& owner, void (C::*handler)()) {
        Ref<C> ref(owner);
        Subscription id = event.Add([ref, handler](Args...) {
            if (C* c = ref.Get()) (c->*handler)();
        });
        removers_.push_back([&event, id] { event.Remove(id); });
    }
    bool empty() const { return removers_.empty(); }
    void RemoveAll() {
        for (auto& remove : removers_) remove();
        removers_.clear();
    }

private:
    std::vector<std::function<void()>> removers_;
};

}  // namespace swell
