// The `swell --headless` executable as a user runs it: same seed, same output; a process
// killed right after a won level keeps the advanced level; the session events per data folder.
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/KeyValueStore.h"
#include "tests/sdk/SdkTestSupport.h"

namespace swell::test {
namespace {

// Runs the built swell binary as a separate process and judges it by its exit status, the lines it
// prints and the files it leaves in a data folder. Spawn forks and hands back the child's pid with
// the read end of a pipe; RunSwell drains that pipe through ReadLine before it collects the
// status. The kill test uses Spawn and ReadLine directly, because it has to act while the child is
// still running. Whoever calls Spawn closes the pipe and waits for the child.
struct Child {
    pid_t pid = -1;
    int out = -1;   // the child's stdout
};

Child Spawn(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        std::string bin = SWELL_BINARY;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers inherited
        // from the test process.
        _exit(127);
    }
    // The parent must drop its copy of the write end, or ReadLine would never see the end of the
    // stream after the child exits.
    close(fds[1]);
    c.out = fds[0];
    return c;
}

// Reads one line (without the break); false at the end of the stream.
bool ReadLine(int fd, std::string& line) {
    line.clear();
    char ch;
    while (read(fd, &ch, 1) == 1) {
        if (ch == '\n') return true;
        line += ch;
    }
    // A last line without a break still counts as a line; an empty line in mid-stream returned
    // true above.
    return !line.empty();
}

struct RunResult {
    int status = -1;
    std::vector<std::string> lines;
};

RunResult RunSwell(const std::vector<std::string>& args) {
    RunResult r;
    Child c = Spawn(args);
    if (c.pid < 0) return r;
    // Read to the end before waiting: a child blocked on a full pipe would never exit, and waitpid
    // would hang.
    for (std::string line; ReadLine(c.out, line);) r.lines.push_back(line);
    close(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    // Death by a signal becomes -1, so it can't pass for an exit code a test expects.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

int CountWith(const std::vector<std::string>& lines, const std::string& needle) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(needle) != std::string::npos;
    return n;
}

TEST(HeadlessRun, TheSameSeedGivesTheSameRunWithWinsAndLosses) {
    const std::vector<std::string> args = {"--headless", "--levels", "20", "--seed", "1"};
    RunResult first = RunSwell(args);
    RunResult second = RunSwell(args);
    ASSERT_EQ(first.status, 0);
    // One line for each of the 20 levels, plus the summary.
    ASSERT_EQ(first.lines.size(), 21u);
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_GT(CountWith(first.lines, " win "), 0);
    EXPECT_GT(CountWith(first.lines, " loss "), 0);
    EXPECT_EQ(CountWith(first.lines, "timeout"), 0);
    EXPECT_EQ(first.lines.back().rfind("summary: 20 levels", 0), 0u) << first.lines.back();
}

TEST(HeadlessRun, RejectsBadArguments) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--headless", "--levels", "many"},
                                          {"--headless", "--dt", "0"}, {"--headless", "--seed", "-1"},
                                          {"--headless", "--data"}, {"--window"}}) {
        EXPECT_EQ(RunSwell(args).status, 2) << args.back();
    }
}

TEST(HeadlessRun, AProcessKilledRightAfterAWonLevelKeepsTheAdvancedLevel) {
    TempDir dir;
    Child c = Spawn({"--headless", "--levels", "60", "--seed", "2", "--data", dir.path.string()});
    ASSERT_GT(c.pid, 0);
    std::vector<std::string> lines;
    for (std::string line; ReadLine(c.out, line);) {
        lines.push_back(line);
        if (line.find(" win ") != std::string::npos) {
            kill(c.pid, SIGKILL);
            break;
        }
    }
    int status = 0;
    waitpid(c.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    // The pipe keeps what was written before the kill, so wins printed after the first one are
    // counted too.
    for (std::string line; ReadLine(c.out, line);) lines.push_back(line);   // printed before it died
    close(c.out);
    const int wins = CountWith(lines, " win ");
    ASSERT_GE(wins, 1);

    // The level was saved when it was won; at most one more win can have happened since.
    const int stored = KeyValueStore((dir.path / "progress.store").string()).GetInt("Level");
    // With 1 win line read, the store may hold 1, or 2 if the kill fell between saving the second
    // win and printing its line.
    EXPECT_GE(stored, wins);
    EXPECT_LE(stored, wins + 1);
    RunResult next = RunSwell({"--headless", "--levels", "1", "--seed", "3", "--data", dir.path.string()});
    ASSERT_EQ(next.status, 0);
    ASSERT_FALSE(next.lines.empty());
    char expected[32];
    // The store counts won levels while the output numbers levels from 1: a stored 1 gives "level
    // 2 ", padded to three places.
    std::snprintf(expected, sizeof expected, "level %3d ", stored + 1);
    EXPECT_EQ(next.lines[0].rfind(expected, 0), 0u) << next.lines[0];
}

TEST(HeadlessRun, SessionFirstOncePerDataFolderAndSessionStartOncePerProcess) {
    TempDir dir;
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(RunSwell({"--headless", "--levels", "2", "--seed", "4", "--data", dir.path.string()}).status, 0);
    const std::vector<std::string> events = SplitLines(ReadFile(dir.path / "analytics.jsonl"));
    EXPECT_EQ(CountWith(events, "\"name\":\"session_first\""), 1);
    EXPECT_EQ(CountWith(events, "\"name\":\"session_start\""), 2);
    EXPECT_EQ(CountWith(events, "\"name\":\"level_started\""), 4);
    // Two runs of two levels give four endings; only the sum is fixed, as the seed decides which
    // are wins.
    EXPECT_EQ(CountWith(events, "\"name\":\"level_completed\"") + CountWith(events, "\"name\":\"level_failed\""), 4);
}

}  // namespace
}  // namespace swell::test
