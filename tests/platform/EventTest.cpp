/*
 * Pins down the order in which an Event calls its handlers, and what adding or removing handlers
 * during a raise does.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"

using namespace swell;

TEST(Event, RaisesInSubscriptionOrder) {
    Event<int> e;
    std::vector<int> seen;
    e.Add([&](int v) { seen.push_back(v * 1); });
    e.Add([&](int v) { seen.push_back(v * 10); });
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
}

TEST(Event, RemovalAndAdditionDuringARaise) {
    Event<> e;
    std::vector<std::string> seen;
    // Declared ahead of the handlers, since the first one captures both by reference and reads
    // them only when raised.
    Subscription second = 0;
    Subscription self = 0;
    self = e.Add([&] {
        seen.push_back("a");
        e.Remove(self);     // itself
        e.Remove(second);   // one not yet called in this raise
        e.Add([&] { seen.push_back("late"); });
    });
    second = e.Add([&] { seen.push_back("b"); });
    e.Add([&] { seen.push_back("c"); });
    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
    seen.clear();
    // "late" joined behind "c", and "a" is gone, so no second "late" is added.
    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"c", "late"}));
}
