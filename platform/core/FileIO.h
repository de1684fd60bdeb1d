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
// a temp file of its own in the same folder ("<file>.tmp-<unique>", created new, never through
// a link), flushed, renamed over the old file, then the folder flushed. On failure returns
// false with a reason in `error`, removes its temp file and leaves the old file as it was.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& error);
// The prefix of every temp file WriteFileAtomic makes for `path`'s file name.
std::string TempPrefixFor(std::string_view fileName);
// Removes the temp files a killed process left beside `path` (see WriteFileAtomic). Only safe
// while this process is the folder's only writer (DataFolderLock).
void RemoveStaleTempFiles(const std::string& path);

}  // namespace swell
