// The shipped analytics sink. Reported events are buffered with the unscaled time of the
// report; SendEventsBuffer (and the destructor) append them to <dataDir>/analytics.jsonl,
// one JSON object per line:
//   {"name":"level_started","params":{"level":3},"time":12.5}
// - Appends never touch earlier lines: the file is opened in append mode, whole lines go
//   out in one write, then the file is flushed to disk (fsync) before the buffer is dropped.
// - A file whose last line was torn (a crash mid-write elsewhere) gets a line break first,
//   so the new lines stay whole and readable.
// - A failed write logs one error line and keeps the unwritten events for the next send.
// Main thread only; never throws.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"

namespace swell {

class JsonLinesAnalytics final : public AnalyticsSdk {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `unscaledClock` gives seconds since start on the unscaled clock; none reads as 0.
    JsonLinesAnalytics(std::filesystem::path dataDir, std::function<double()> unscaledClock);
    ~JsonLinesAnalytics() override;   // flushes what is still buffered
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void ReportEvent(std::string_view name, const EventFields& fields) override;
    void SendEventsBuffer() override { Flush(); }

    // Appends the buffered lines; true when the buffer is empty afterwards.
    bool Flush();

    size_t BufferedCount() const { return buffer_.size(); }
    const std::filesystem::path& FilePath() const { return path_; }

private:
    std::filesystem::path path_;
    std::function<double()> clock_;
    std::vector<std::string> buffer_;   // finished lines, each ending in '\n'
};

}  // namespace swell
