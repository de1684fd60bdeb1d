// Durable file writes shared by the store, the consent record and the analytics sink.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace swell {

// Writes all of `data` to `fd` (retrying short writes); returns the bytes that got through.
size_t WriteAll(int fd, std::string_view data);
// Flushes a folder's entry list to disk, so a rename inside it survives a power cut.
void SyncFolder(const std::string& folder);
// Replaces `path` with `data` so that a crash at any moment leaves the old or the new file:
// a temp file in the same folder, flushed, renamed over the old file, then the folder flushed.
// On failure returns false with a reason in `error`, and leaves the old file as it was.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& error);

}  // namespace swell
