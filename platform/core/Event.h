// Event<Args...>: callbacks called synchronously in the order they were added.
// Removing (or adding) inside a raise is safe: a removed callback is not called again,
// one added during a raise is first called by the next raise.
// Copying an event gives an empty one: subscriptions belong to the running instance.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/ObjectFunction.h"
#include "platform/core/ObjectMemory.h"

namespace swell {

using Subscription = uint64_t;   // zero means none

template <class... Args>
class Event {
public:
    using Callback = ObjectFunction<void(Args...)>;   // a Ref-holding handler lives in object memory

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Subscription Add(Callback cb) {
        // During a raise the list must not move under the running callback.
        (raising_ ? pending_ : entries_).push_back({++lastId_, std::move(cb)});
        return lastId_;
    }
    void Remove(Subscription s) {
        for (auto* list : {&entries_, &pending_})
            for (auto& e : *list)
                if (e.id == s) {
                    e.id = 0;
                    dirty_ = true;
                }
        if (raising_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.id = 0;
        pending_.clear();
        dirty_ = true;
        if (raising_ == 0) Compact();
    }
    void Raise(Args... args) {
        ++raising_;
        size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (entries_[i].id == 0) continue;
            entries_[i].cb(args...);
        }
        if (--raising_ == 0) {
            if (!pending_.empty()) {
                for (auto& e : pending_) entries_.push_back(std::move(e));
                pending_.clear();
            }
            if (dirty_) Compact();
        }
    }
    void operator()(Args... args) { Raise(args...); }
    size_t Count() const {
        size_t c = 0;
        for (auto& e : entries_) c += e.id != 0;
        for (auto& e : pending_) c += e.id != 0;
        return c;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry { Subscription id; Callback cb; };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
        dirty_ = false;
    }
    ObjectVector<Entry> entries_;   // object memory: a level's subscriptions reuse the last level's
    ObjectVector<Entry> pending_;   // added during a raise
    Subscription lastId_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace swell
