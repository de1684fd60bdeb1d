/*
 * Turns each log call into a LogLine and hands it to the sinks of the current engine context, in
 * the order they were added. The Log functions differ only in the kind they pass to Emit, which
 * also looks up the name of the object concerned. Filtering by level happens inside the stderr
 * sink, not in Emit, so other sinks see every line. The level is one for the process, while the
 * sink list belongs to a context.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/core/ContextValue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace swell {
namespace {
// The process's one standard error stream, and the level the user chose for it.
StderrLogSink g_stderrSink;
LogLevel g_stderrLevel = LogLevel::Warning;
// The sinks of the running game (kept in its engine context, so a test's sink sees its own
// game's lines); a runtime starts with the sinks of the context it was built under.
struct SinksInUse {
    std::vector<LogSink*> sinks{&g_stderrSink};
};
std::vector<LogSink*>& Sinks() { return ContextState<SinksInUse>().sinks; }
// A component is named by the object that carries it.
std::string NameOf(const Object* context) {
    // A null context fails both casts, so a line about no object ends up with an empty name.
    if (const auto* go = dynamic_cast<const GameObject*>(context)) return std::string(go->name);
    // attached() is asked first because a component without an object has no name to give.
    if (const auto* c = dynamic_cast<const Component*>(context); c && c->attached()) return std::string(c->gameObject().name);
    return {};
}
void Emit(LogKind kind, std::string_view text, const Object* context) {
    LogLine line{kind, std::string(text), NameOf(context)};
    // The loop walks the live list, so a sink's Write must not add or remove sinks.
    for (LogSink* s : Sinks()) s->Write(line);
}
}  // namespace

bool ParseLogLevel(std::string_view text, LogLevel& out) {
    constexpr std::pair<std::string_view, LogLevel> kNames[] = {
        {"error", LogLevel::Error}, {"warning", LogLevel::Warning}, {"info", LogLevel::Info}, {"debug", LogLevel::Debug}};
    for (const auto& [name, level] : kNames)
        if (text == name) { out = level; return true; }
    return false;
}

LogLevel LevelOf(LogKind kind) {
    switch (kind) {
        case LogKind::Error:
        // Exceptions rank with errors, the lowest level, so the stderr sink prints them at any
        // setting.
        case LogKind::Exception: return LogLevel::Error;
        case LogKind::Warning: return LogLevel::Warning;
        case LogKind::Plain: return LogLevel::Info;
        case LogKind::Debug: return LogLevel::Debug;
    }
    return LogLevel::Info;
}

void StderrLogSink::Write(const LogLine& line) {
    // Levels grow from Error to Debug, so a greater one means more detail: at Warning, a Plain
    // line (Info) is dropped, while warnings and errors pass.
    if (LevelOf(line.kind) > g_stderrLevel) return;
    const char* prefix = line.kind == LogKind::Error       ? "error: "
                         : line.kind == LogKind::Exception ? "exception: "
                         : line.kind == LogKind::Warning   ? "warning: "
                                                           : "";
    if (line.context.empty())
        std::fprintf(stderr, "%s%s\n", prefix, line.text.c_str());
    else
        std::fprintf(stderr, "%s%s [%s]\n", prefix, line.text.c_str(), line.context.c_str());
}

bool MemoryLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one, and an empty text matches
// every line.
int MemoryLogSink::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

void Log::Info(std::string_view text, const Object* context) { Emit(LogKind::Plain, text, context); }
void Log::Error(std::string_view text, const Object* context) { Emit(LogKind::Error, text, context); }
void Log::Exception(std::string_view text, const Object* context) { Emit(LogKind::Exception, text, context); }
void Log::Warning(std::string_view text, const Object* context) { Emit(LogKind::Warning, text, context); }
void Log::Debug(std::string_view text, const Object* context) { Emit(LogKind::Debug, text, context); }
void Log::SetLevel(LogLevel level) { g_stderrLevel = level; }
LogLevel Log::Level() { return g_stderrLevel; }

void Log::AddSink(LogSink* sink) {
    auto& s = Sinks();
    // A sink already in the list is not added again, or it would get each line twice.
    if (std::find(s.begin(), s.end(), sink) == s.end()) s.push_back(sink);
}
void Log::RemoveSink(LogSink* sink) {
    auto& s = Sinks();
    s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}
LogSink* Log::StderrSink() { return &g_stderrSink; }

std::string MaskSecret(std::string_view secret) {
    // Up to 8 characters only the length is shown, since four of them would be half or more;
    // "abcdefghij" gives "abcd... (10 chars)".
    if (secret.size() <= 8) return "(" + std::to_string(secret.size()) + " chars)";
    return std::string(secret.substr(0, 4)) + "..." + " (" + std::to_string(secret.size()) + " chars)";
}

}  // namespace swell
