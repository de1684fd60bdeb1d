// Shared by the fuzz targets: a quiet log that keeps the lines of the current input, and a
// check that stops the run (a finding) with a message.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace swell::fuzz {

// Log lines of the current input only; nothing goes to stderr.
inline MemoryLogSink& QuietLog() {
    static MemoryLogSink* sink = [] {
        auto* s = new MemoryLogSink;
        Log::RemoveSink(Log::StderrSink());
        Log::AddSink(s);
        return s;
    }();
    sink->lines.clear();
    return *sink;
}

inline int ErrorLines(const MemoryLogSink& log) {
    int n = 0;
    for (const LogLine& l : log.lines) n += l.kind == LogKind::Error;
    return n;
}

inline void Check(bool ok, std::string_view what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n", int(what.size()), what.data());
    std::abort();
}

constexpr int kAnyCount = 1 << 30;

// At most `most` error lines, and every line names `file`.
inline void CheckErrorLines(const MemoryLogSink& log, std::string_view file, int most) {
    Check(ErrorLines(log) <= most, "too many error lines");
    for (const LogLine& l : log.lines) Check(l.text.find(file) != std::string::npos, "a log line without the file");
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace swell::fuzz
