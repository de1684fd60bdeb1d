#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Object.h"

namespace swell {
namespace {
StderrLogSink g_stderrSink;
std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks{&g_stderrSink};
    return sinks;
}
void Emit(LogKind kind, std::string_view text, const Object* context) {
    LogLine line{kind, std::string(text), context ? context->name : std::string()};
    for (LogSink* s : Sinks()) s->Write(line);
}
}  // namespace

void StderrLogSink::Write(const LogLine& line) {
    const char* prefix = line.kind == LogKind::Error ? "error: " : line.kind == LogKind::Exception ? "exception: " : "";
    if (line.context.empty())
        std::fprintf(stderr, "%s%s\n", prefix, line.text.c_str());
    else
        std::fprintf(stderr, "%s%s [%s]\n", prefix, line.text.c_str(), line.context.c_str());
}

bool MemoryLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

int MemoryLogSink::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

void Log::Info(std::string_view text, const Object* context) { Emit(LogKind::Plain, text, context); }
void Log::Error(std::string_view text, const Object* context) { Emit(LogKind::Error, text, context); }
void Log::Exception(std::string_view text, const Object* context) { Emit(LogKind::Exception, text, context); }

void Log::AddSink(LogSink* sink) {
    auto& s = Sinks();
    if (std::find(s.begin(), s.end(), sink) == s.end()) s.push_back(sink);
}
void Log::RemoveSink(LogSink* sink) {
    auto& s = Sinks();
    s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}
LogSink* Log::StderrSink() { return &g_stderrSink; }

std::string MaskSecret(std::string_view secret) {
    if (secret.size() <= 8) return "(" + std::to_string(secret.size()) + " chars)";
    return std::string(secret.substr(0, 4)) + "..." + " (" + std::to_string(secret.size()) + " chars)";
}

}  // namespace swell
