// Small fixtures shared by the SDK tests: a temporary data folder and a log capture.
#pragma once
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/Log.h"

namespace swell::test {

// A fresh folder under the system temp folder, removed with everything in it.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("swell-sdk-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// Collects log lines instead of printing them, for the lifetime of the capture.
struct LogCapture {
    MemoryLogSink sink;
    LogCapture() {
        Log::AddSink(&sink);
        Log::RemoveSink(Log::StderrSink());
    }
    ~LogCapture() {
        Log::RemoveSink(&sink);
        Log::AddSink(Log::StderrSink());
    }
    int Errors() const {
        int n = 0;
        for (const auto& l : sink.lines) n += l.kind == LogKind::Error;
        return n;
    }
    bool AnyLineContains(const std::string& text) const { return sink.Contains(text); }
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace swell::test
