// Analytics for tests: keeps every event it is told and when the buffer was sent.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"

namespace swell {

struct RecordedEvent {
    std::string name;
    EventFields fields;
};

struct RecordingAnalytics final : AnalyticsSdk {
    std::vector<RecordedEvent> events;
    std::vector<size_t> sends;   // for each SendEventsBuffer, how many events had been reported by then

    void ReportEvent(std::string_view name, const EventFields& fields) override {
        events.push_back({std::string(name), fields});
    }
    void SendEventsBuffer() override { sends.push_back(events.size()); }

    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& e : events) n += e.name == name;
        return n;
    }
};

}  // namespace swell
