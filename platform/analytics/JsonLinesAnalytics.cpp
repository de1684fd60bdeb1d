/*
 * Turns each reported event into one finished JSON line in memory and moves those lines to disk in
 * batches. ReportEvent appends to buffer_ and calls Flush when the byte limit or a listed event
 * name asks for it. Flush walks buffer_ from the front, gathers lines into a chunk, and calls
 * Rotate when the next line would pass the file cap. Its counter done marks the handled front part
 * of the buffer; those lines leave buffer_ at the end of Flush and the rest stay, in order, for
 * the next call.
 */
#include "platform/analytics/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace swell {
namespace {

// An empty file has no line to end, and a failed read counts as ended, so neither case adds a
// stray blank line.
bool EndsWithLineBreak(int fd, off_t size) {
    if (size == 0) return true;
    char last = '\n';
    return ::pread(fd, &last, 1, size - 1) != 1 || last == '\n';
}

int OpenForAppend(const std::filesystem::path& path) {
    // Read access is needed because EndsWithLineBreak reads the last byte through this same
    // descriptor.
    return ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path dataDir, std::function<double()> unscaledClock,
                                       JsonLinesAnalyticsLimits limits)
    : path_(std::move(dataDir) / kFileName), clock_(std::move(unscaledClock)), limits_(std::move(limits)) {}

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
    bufferedBytes_ += buffer_.back().size();
    const auto& after = limits_.flushAfter;
    // The event is already in the buffer here, so an event named in flushAfter goes out together
    // with everything before it.
    if (bufferedBytes_ >= limits_.bufferBytes || std::find(after.begin(), after.end(), name) != after.end()) Flush();
}

bool JsonLinesAnalytics::Rotate(int& fd, std::string& error) {
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // Flush tests fd >= 0 before it writes, syncs or closes, so a failed rotation must not leave
    // the closed descriptor here.
    fd = -1;
    const std::filesystem::path old = path_.parent_path() / kOldFileName;
    if (!synced || std::rename(path_.c_str(), old.c_str()) != 0) {
        error = "cannot rotate to '" + old.string() + "': " + std::strerror(errno);
        return false;
    }
    SyncFolder(path_.parent_path().string());
    fd = OpenForAppend(path_);
    if (fd < 0) {
        error = "cannot open '" + path_.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

bool JsonLinesAnalytics::Flush() {
    // With nothing held, no folder or file is created.
    if (buffer_.empty()) {
        failed_ = false;
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    // Must be asked before the open below, which creates the file.
    const bool existed = std::filesystem::exists(path_, ec);
    std::string error;
    int fd = OpenForAppend(path_);
    if (fd < 0) error = "cannot open '" + path_.string() + "': " + std::strerror(errno);

    // Lines go out in chunks that fit the file; a chunk that would pass the cap starts a new file.
    size_t done = 0;   // lines of buffer_ handled (on disk, or dropped as too long)
    struct stat st {};
    size_t fileSize = fd >= 0 && ::fstat(fd, &st) == 0 ? size_t(st.st_size) : 0;
    // This leading break belongs to no buffered line and is not counted in chunkLines; writeChunk
    // has to allow for it.
    std::string chunk = fd < 0 || EndsWithLineBreak(fd, off_t(fileSize)) ? std::string() : std::string("\n");
    size_t chunkLines = 0;
    auto writeChunk = [&] {
        const size_t written = WriteAll(fd, chunk);
        const bool whole = written == chunk.size();
        if (!whole) error = "cannot append to '" + path_.string() + "': " + std::strerror(errno);
        // Keep what did not reach the file whole; a torn last line is ended by the next send.
        const size_t first = done, last = done + chunkLines;
        // Subtracting the line sizes from the chunk size leaves 1 when the chunk began with a
        // break, otherwise 0. For a break plus lines of 40 and 50 bytes (91 in all) with 60
        // written, the first line ends at 41 and counts as done; the second would end at 91 and is
        // kept, to be written again whole.
        size_t offset = chunk.size();
        for (size_t i = first; i < last; ++i) offset -= buffer_[i].size();   // the torn-line break
        for (size_t i = first; i < last && offset + buffer_[i].size() <= written; ++i) {
            offset += buffer_[i].size();
            ++done;
        }
        fileSize += written;
        chunk.clear();
        chunkLines = 0;
        return whole;
    };
    // Each pass adds a line, drops one, writes the chunk or rotates. After a write or a rotation
    // the same line is looked at again against the new sizes.
    while (fd >= 0 && error.empty() && done + chunkLines < buffer_.size()) {
        const std::string& line = buffer_[done + chunkLines];
        if (line.size() > limits_.fileCapBytes) {
            // done can only cover an unbroken run from the front, so lines waiting in the chunk
            // are written before the long one is dropped on the next pass.
            if (chunkLines == 0) {
                Log::Error("JsonLinesAnalytics: an event of " + std::to_string(line.size()) +
                           " bytes is longer than the file may grow; dropped");
                ++done;
            } else if (!writeChunk()) {
                break;
            }
            continue;
        }
        // With a cap of 100, a file of 60, a chunk of 30 and a line of 20, the sum is 110: the
        // chunk is written, the file rotates at 90 and the line opens the new file. A sum of
        // exactly 100 still fits.
        if (fileSize + chunk.size() + line.size() > limits_.fileCapBytes && fileSize + chunk.size() > 0) {
            if (chunkLines > 0 && !writeChunk()) break;
            if (!Rotate(fd, error)) break;
            fileSize = 0;
            chunk.clear();   // a torn line left in the old file stays there
            continue;
        }
        chunk += line;
        ++chunkLines;
    }
    if (fd >= 0 && error.empty() && chunkLines > 0) writeChunk();
    bool synced = true;
    if (fd >= 0) {
        synced = ::fsync(fd) == 0;
        if (!synced && error.empty()) error = "cannot flush '" + path_.string() + "' to disk: " + std::strerror(errno);
        ::close(fd);
    }
    if (!existed) SyncFolder(path_.parent_path().string());

    // The sizes are taken off before the erase, while the handled lines can still be read.
    for (size_t i = 0; i < done; ++i) bufferedBytes_ -= buffer_[i].size();
    buffer_.erase(buffer_.begin(), buffer_.begin() + long(done));
    if (!buffer_.empty() || !synced) {
        if (!failed_) {
            Log::Error("JsonLinesAnalytics: " + error + "; keeping " + std::to_string(buffer_.size()) + " events");
        }
        // Stays set while events are held, so a run of failing flushes logs once.
        failed_ = !buffer_.empty();
        return buffer_.empty();
    }
    failed_ = false;
    return true;
}

}  // namespace swell
