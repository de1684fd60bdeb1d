// Engine log: plain, warning, debug, error and exception lines, each optionally naming the
// scene object it concerns. Lines go to every registered sink; stderr is the default sink,
// tests add a MemoryLogSink and read it back. Secrets never reach the log: callers
// pass masked values (see MaskSecret).
// - The stderr sink prints the lines at or above its level (Log::SetLevel; warning unless
//   the app says otherwise, so plain lines such as "init ADS" stay quiet). Other sinks get
//   every line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace swell {

class Object;

enum class LogKind { Plain, Error, Exception, Warning, Debug };

// How much the stderr sink prints, from the least: errors (and exceptions), then warnings,
// then plain lines, then debug lines.
enum class LogLevel { Error, Warning, Info, Debug };
// "error", "warning", "info", "debug"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);
LogLevel LevelOf(LogKind kind);

struct LogLine {
    LogKind kind = LogKind::Plain;
    std::string text;
    std::string context;   // name of the object it concerns, empty when none
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

class StderrLogSink final : public LogSink {
public:
    void Write(const LogLine& line) override;
};

// Keeps every line it is given; tests read `lines`.
class MemoryLogSink final : public LogSink {
public:
    std::vector<LogLine> lines;
    void Write(const LogLine& line) override { lines.push_back(line); }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
};

class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    static void Exception(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Debug(std::string_view text, const Object* context = nullptr);

    // What the stderr sink prints (default LogLevel::Warning).
    static void SetLevel(LogLevel level);
    static LogLevel Level();

    // Sinks are not owned. Each running game has its own list, starting from the list of the
    // context its runtime was built under. The stderr sink is on until RemoveSink(StderrSink()).
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    static LogSink* StderrSink();
};

// "abcd…wxyz (86 chars)" style mask for secrets that must be recognisable but not leak.
std::string MaskSecret(std::string_view secret);

}  // namespace swell
