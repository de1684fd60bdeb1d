// Runs the `swell` executable as a user does, in a child process, with its output in files.
#pragma once
#include <sys/types.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace swell::test {

struct ChildOptions {
    std::vector<std::string> args;                              // after the program name
    std::vector<std::pair<std::string, std::string>> env;       // added to this process's
    std::filesystem::path stdoutFile, stderrFile;               // empty: /dev/null
    // File permissions bind the child even when the tests run as root (it loses the
    // capabilities that override them); see FilePermissionsBind.
    bool obeyFilePermissions = false;
};

// Whether a child started with obeyFilePermissions is refused a file it may not read: true
// for an ordinary user, and for root where capabilities can be dropped.
bool FilePermissionsBind();

struct ChildExit {
    bool exited = false;     // ended by itself (then `code`)
    int code = -1;
    bool killed = false;     // ended by SIGKILL
    int signal = 0;          // any signal that ended it
};

class Child {
public:
    // Starts SWELL_BINARY (or `program`); false when it could not be started.
    bool Start(const ChildOptions& options, const std::string& program = SWELL_BINARY);
    void Kill(int signal = SIGKILL);   // harmless when it already ended
    ChildExit Wait();
    // True (with how it ended) when it has ended; does not block.
    bool TryWait(ChildExit& out);
    pid_t pid() const { return pid_; }
    ~Child();

private:
    pid_t pid_ = -1;
};

// Starts, waits, returns how it ended.
ChildExit RunToEnd(const ChildOptions& options);

std::string ReadText(const std::filesystem::path& file);
std::vector<std::string> Lines(const std::string& text);
int CountContaining(const std::vector<std::string>& lines, const std::string& needle);

// A fresh folder under the system temp folder, removed with what is in it.
struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const std::string& tag);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

}  // namespace swell::test
