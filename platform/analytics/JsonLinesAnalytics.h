// The shipped analytics sink. Each reported event becomes one JSON object per line, with the
// unscaled time of the report, appended to <dataDir>/analytics.jsonl:
//   {"name":"level_started","params":{"level":3},"time":12.5}
// - Events are buffered and written out: on SendEventsBuffer, right after any event named in
//   `flushAfter` (the app names the level's end), once the buffer holds `bufferBytes`, on Flush
//   (the app calls it on focus loss and on a stop signal) and in the destructor. A written
//   line is flushed to disk (fsync) before the buffer drops it, so a kill loses no line that
//   was flushed.
// - The file never passes `fileCapBytes`: before a line would, the file is renamed to
//   analytics.jsonl.1 (replacing the one before) and a new file begins. A single line
//   longer than the cap is dropped with an error line.
// - Appends never touch earlier lines: the file is opened in append mode (never through a
//   link) and whole lines go out together.
// - A file whose last line was torn (a crash mid-write elsewhere) gets a line break first,
//   so the new lines stay whole and readable.
// - A failed write logs one error line and keeps the unwritten events for the next send.
//   FailedCount says how many are held after a failure (the app reports them at exit).
// Main thread only; never throws.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"

namespace swell {

struct JsonLinesAnalyticsLimits {
    size_t fileCapBytes = 1 << 20;          // analytics.jsonl never grows past this (1 MiB)
    size_t bufferBytes = 64 << 10;          // written out once this much is held
    std::vector<std::string> flushAfter;    // event names written out at once, with all before them
};

class JsonLinesAnalytics final : public AnalyticsSdk {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOldFileName = "analytics.jsonl.1";

    // `unscaledClock` gives seconds since start on the unscaled clock; none reads as 0.
    JsonLinesAnalytics(std::filesystem::path dataDir, std::function<double()> unscaledClock,
                       JsonLinesAnalyticsLimits limits = {});
    ~JsonLinesAnalytics() override;   // flushes what is still buffered
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void ReportEvent(std::string_view name, const EventFields& fields) override;
    void SendEventsBuffer() override { Flush(); }

    // Appends the buffered lines; true when the buffer is empty afterwards.
    bool Flush();

    size_t BufferedCount() const { return buffer_.size(); }
    // Events still held because the last write failed (0 after a good flush).
    size_t FailedCount() const { return failed_ ? buffer_.size() : 0; }
    const std::filesystem::path& FilePath() const { return path_; }

private:
    // Flushes and closes the full file, renames it to the old file and opens a new one in its
    // place; false with `error` when that fails.
    bool Rotate(int& fd, std::string& error);

    std::filesystem::path path_;
    std::function<double()> clock_;
    JsonLinesAnalyticsLimits limits_;
    std::vector<std::string> buffer_;   // finished lines, each ending in '\n'
    size_t bufferedBytes_ = 0;
    bool failed_ = false;
};

}  // namespace swell
