// Reads a whole file into memory, for every reader of assets, settings and stored records.
// - A missing file is told apart from one that exists but cannot be read (a first start is not
//   an error for a stored record, but a busy or forbidden file is).
// - The error names the path and the reason the system gave ("Permission denied", "Is a
//   directory"), or the size limit: no reader is made to hold a file larger than it can use.
#pragma once
#include <cstddef>
#include <string>

namespace swell {

enum class TextFileStatus { Read, Missing, Failed };

// The default limit: far above any asset or record the game ships or writes.
constexpr size_t kTextFileMaxBytes = size_t(16) << 20;

// Fills `text` with the file's bytes and returns Read; otherwise leaves `text` empty and sets
// `error` to "cannot read <path>: <reason>".
TextFileStatus ReadTextFile(const std::string& path, std::string& text, std::string& error,
                            size_t maxBytes = kTextFileMaxBytes);

}  // namespace swell
