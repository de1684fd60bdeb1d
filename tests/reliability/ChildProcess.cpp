#include "tests/reliability/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace swell::test {

namespace {

void Redirect(const std::filesystem::path& file, int target) {
    const std::string path = file.empty() ? std::string("/dev/null") : file.string();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) _exit(126);
    ::dup2(fd, target);
    ::close(fd);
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

}  // namespace

bool Child::Start(const ChildOptions& options, const std::string& program) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> args{program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        for (const auto& [name, value] : options.env) ::setenv(name.c_str(), value.c_str(), 1);
        Redirect(options.stdoutFile, STDOUT_FILENO);
        Redirect(options.stderrFile, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    return true;
}

void Child::Kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
}

ChildExit Child::Wait() {
    if (pid_ <= 0) return {};
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) return {};
    }
    pid_ = -1;
    return Decode(status);
}

bool Child::TryWait(ChildExit& out) {
    if (pid_ <= 0) return false;
    int status = 0;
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

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int CountContaining(const std::vector<std::string>& lines, const std::string& needle) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(needle) != std::string::npos;
    return n;
}

ScratchDir::ScratchDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("swell-rel-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace swell::test
