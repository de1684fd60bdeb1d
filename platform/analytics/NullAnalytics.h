// Analytics that drops every event: for runs that want no analytics file.
#pragma once
#include "platform/analytics/AnalyticsSdk.h"

namespace swell {

class NullAnalytics final : public AnalyticsSdk {
public:
    void ReportEvent(std::string_view, const EventFields&) override {}
    void SendEventsBuffer() override {}
};

}  // namespace swell
