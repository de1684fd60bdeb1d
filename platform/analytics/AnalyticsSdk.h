// The analytics SDK as the game sees it: report an event with named values, and ask for
// the events held so far to be sent. Implementations: NullAnalytics (drops everything),
// JsonLinesAnalytics (the shipped sink), tests/support/RecordingAnalytics (tests).
// Main thread only. Implementations never throw to their callers.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace swell {

using EventValue = std::variant<int, float, std::string>;
// Named values in the order the reporter gave them.
using EventFields = std::vector<std::pair<std::string, EventValue>>;

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    // The SDK takes over the event; nothing is returned.
    virtual void ReportEvent(std::string_view name, const EventFields& fields) = 0;
    // Transmit the events held now.
    virtual void SendEventsBuffer() = 0;
};

}  // namespace swell
