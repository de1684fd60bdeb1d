#include "platform/analytics/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace swell {
namespace {

bool EndsWithLineBreak(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0) return true;
    char last = '\n';
    return ::pread(fd, &last, 1, st.st_size - 1) != 1 || last == '\n';
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path dataDir, std::function<double()> unscaledClock)
    : path_(std::move(dataDir) / kFileName), clock_(std::move(unscaledClock)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() { Flush(); }

void JsonLinesAnalytics::ReportEvent(std::string_view name, const EventFields& fields) {
    nlohmann::ordered_json line;
    line["name"] = std::string(name);
    auto& params = line["params"] = nlohmann::ordered_json::object();
    for (const auto& field : fields)   // no structured binding: lambdas cannot capture one in clang 14
        std::visit([&params, &field](const auto& v) { params[field.first] = v; }, field.second);
    line["time"] = clock_ ? clock_() : 0.0;
    // Invalid UTF-8 in a name or value is replaced, never thrown.
    buffer_.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n');
}

bool JsonLinesAnalytics::Flush() {
    if (buffer_.empty()) return true;

    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    const bool existed = std::filesystem::exists(path_, ec);
    int fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("JsonLinesAnalytics: cannot open '" + path_.string() + "': " + std::strerror(errno) +
                   "; keeping " + std::to_string(buffer_.size()) + " events");
        return false;
    }

    std::string data = EndsWithLineBreak(fd) ? std::string() : std::string("\n");
    const size_t prefix = data.size();
    for (const auto& l : buffer_) data += l;
    const size_t written = WriteAll(fd, data);
    const int writeErrno = errno;
    const bool synced = written == data.size() && ::fsync(fd) == 0;
    const int syncErrno = errno;
    ::close(fd);
    if (!existed) SyncFolder(path_.parent_path().string());

    // Drop the lines that reached the file whole; a torn last line is ended by the next send.
    size_t kept = 0, offset = prefix;
    for (const auto& l : buffer_) {
        if (offset + l.size() > written) break;
        offset += l.size();
        ++kept;
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + long(kept));

    if (!buffer_.empty()) {
        Log::Error("JsonLinesAnalytics: cannot append to '" + path_.string() + "': " + std::strerror(writeErrno) +
                   "; keeping " + std::to_string(buffer_.size()) + " events");
        return false;
    }
    if (!synced) Log::Error("JsonLinesAnalytics: cannot flush '" + path_.string() + "' to disk: " + std::strerror(syncErrno));
    return true;
}

}  // namespace swell
