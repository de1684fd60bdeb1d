/*
 * Reads a file in 16 KiB pieces into the caller's string, checking the size limit before each
 * append. Every result but Read leaves the text empty and the error set.
 */
#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace swell {

TextFileStatus ReadTextFile(const std::string& path, std::string& text, std::string& error, size_t maxBytes) {
    text.clear();
    auto fail = [&](const std::string& reason) {
        text.clear();
        error = "cannot read " + path + ": " + reason;
        return TextFileStatus::Failed;
    };
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) {
            error = "cannot read " + path + ": no such file";
            return TextFileStatus::Missing;
        }
        return fail(e ? std::strerror(e) : "cannot open");
    }
    char buffer[16384];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        // Comparing with the room left avoids a sum that could wrap. With a limit of 10 and 8
        // bytes held, a piece of 2 fits and 3 fails.
        if (n > maxBytes - text.size()) return fail("larger than " + std::to_string(maxBytes) + " bytes");
        text.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    // A short piece ends the loop on end of file and on a read error alike.
    if (std::ferror(file.get())) return fail(errno ? std::strerror(errno) : "read error");   // e.g. a directory
    error.clear();
    return TextFileStatus::Read;
}

}  // namespace swell
