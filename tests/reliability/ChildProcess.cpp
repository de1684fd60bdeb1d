/*
 * Runs a program in a forked child, with its output sent to files, and reports how it ended; small
 * helpers read those files back and make temporary folders. Start forks and execs, then Wait or
 * TryWait reaps the child and passes the raw status through Decode. The stored pid ties these
 * together: it is positive only while a started child is still unreaped, and the destructor uses
 * it to leave no process behind. RunToEnd is the blocking path through Start and Wait.
 */
#include "tests/reliability/ChildProcess.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace swell::test {

namespace {

// Opened (and emptied) by the parent, so a caller that polls the file after Start never reads
// what an earlier child left there before this one has run.
int OpenOutput(const std::filesystem::path& file) {
    const std::string path = file.empty() ? std::string("/dev/null") : file.string();
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

ChildExit Decode(int status) {
    ChildExit e;
    if (WIFEXITED(status)) {
        e.exited = true;
        e.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        e.signal = WTERMSIG(status);
        e.killed = e.signal == SIGKILL;
    }
    return e;
}

// Root reads and writes any file through two capabilities; without them (now, and in the
// bounding set, which an exec keeps) the owner's permission bits apply to root as to anyone.
void DropFileOverrides() {
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return;
    // The two capabilities are numbers 1 and 2, so the mask is ~(2 | 4), and both bits lie in the
    // first of the two 32-bit words.
    const unsigned mask = ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    data[0].effective &= mask;
    data[0].permitted &= mask;
    data[0].inheritable &= mask;
    ::syscall(SYS_capset, &header, data);
}

}  // namespace

// Finds the answer by trial, once per process: a forked child drops the overrides and opens a file
// of mode 0, exiting 0 if refused. The fork keeps the parent's own capabilities intact. If the
// temporary file can't be made, the answer is false.
bool FilePermissionsBind() {
    static const int answer = [] {
        char path[] = "/tmp/swell-perm-XXXXXX";
        const int fd = ::mkstemp(path);
        if (fd < 0) return 0;
        ::close(fd);
        ::chmod(path, 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            DropFileOverrides();
            _exit(::open(path, O_RDONLY) < 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::unlink(path);
        return int(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }();
    return answer != 0;
}

bool Child::Start(const ChildOptions& options, const std::string& program) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> args{program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    // These pointers lead into the strings of args, so args must not change from here until the
    // exec.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int out = OpenOutput(options.stdoutFile), err = OpenOutput(options.stderrFile);
    if (out >= 0 && err >= 0) pid_ = ::fork();
    if (out < 0 || err < 0 || pid_ < 0) {
        if (out >= 0) ::close(out);
        if (err >= 0) ::close(err);
        pid_ = -1;
        return false;
    }
    if (pid_ == 0) {
        // Set after the fork, so the parent's environment stays as it was.
        for (const auto& [name, value] : options.env) ::setenv(name.c_str(), value.c_str(), 1);
        if (options.obeyFilePermissions) DropFileOverrides();
        // dup2 leaves the copies open across exec; the originals close there.
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        // Reached only when the exec fails. Start has already returned true in the parent, so the
        // failure shows up as exit code 127 from Wait.
        _exit(127);
    }
    ::close(out);
    ::close(err);
    return true;
}

void Child::Kill(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

ChildExit Child::Wait() {
    if (pid_ <= 0) return {};
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) return {};
    }
    // Once reaped, the pid may be reused by the system; forgetting it keeps a later Kill from
    // signalling an unrelated process.
    pid_ = -1;
    return Decode(status);
}

bool Child::TryWait(ChildExit& out) {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG the call returns 0 while the child still runs, which leaves the pid in place
    // for a later try.
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    out = Decode(status);
    return true;
}

Child::~Child() {
    if (pid_ > 0) {
        Kill();
        Wait();
    }
}

ChildExit RunToEnd(const ChildOptions& options) {
    Child c;
    if (!c.Start(options)) return {};
    return c.Wait();
}

// A file that can't be opened reads as an empty string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Counts lines, not occurrences: a line holding the needle twice adds one.
int CountContaining(const std::vector<std::string>& lines, const std::string& needle) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(needle) != std::string::npos;
    return n;
}

ScratchDir::ScratchDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("swell-rel-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process that had the same pid earlier may have left a folder of this name.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ec);
}

}  // namespace swell::test
