// The command line names each fault exactly and takes only values in range: a frame time
// that rounds to nothing or makes no progress, a seed with a sign or a space, a flag without
// its value, an unknown flag at the end. The process test checks the status and the line a
// user sees.
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"
#include "tests/reliability/ChildProcess.h"

namespace swell::test {
namespace {

bool Parse(std::vector<const char*> args, CommandLine& out, std::string& error) {
    args.insert(args.begin(), "swell");
    return ParseCommandLine(int(args.size()), args.data(), out, error);
}

TEST(CommandLine, EachFaultIsRefusedWithWhatIsWrong) {
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--headless", "--dt", "1e-46"}, "--dt: '1e-46' is out of range: a frame time from 0.001 to 0.333 seconds"},
        {{"--headless", "--dt", "1e-6"}, "--dt: '1e-6' is out of range"},
        {{"--headless", "--dt", "0.5"}, "--dt: '0.5' is out of range"},
        {{"--headless", "--dt", "nan"}, "--dt: 'nan' is not a number of seconds"},
        {{"--headless", "--dt", "0.01s"}, "--dt: '0.01s' is not a number of seconds"},
        {{"--headless", "--seed", " -1"}, "--seed: ' -1' is not a whole number from 0 to 18446744073709551615"},
        {{"--headless", "--seed", "-1"}, "--seed: '-1' is not a whole number"},
        {{"--headless", "--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is not a whole number"},
        {{"--headless", "--levels", "-3"}, "--levels: '-3' is not a whole number from 0 to 1000000"},
        {{"--headless", "--levels", "2", "--frobnicate"}, "unknown flag '--frobnicate'"},
        {{"--headless", "--levels"}, "--levels needs a value (N)"},
        {{"--headless", "--data", "--levels", "3"}, "--data needs a value (DIR)"},
        {{"--headless", "--data", ""}, "--data: the value is empty"},
        {{"--headless", "levels"}, "unexpected argument 'levels'"},
        {{"--log-level", "loud"}, "--log-level: 'loud' is not one of error, warning, info, debug"},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot: only one of --headless, --screenshot and --has-window"},
    };
    for (const auto& c : cases) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(Parse(c.args, cl, error)) << c.error;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

TEST(CommandLine, ValuesAtTheEdgesOfTheirRangesAreTaken) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--dt", "0.001", "--seed", "18446744073709551615", "--levels", "0", "--data", "d",
                       "--assets", "a", "--log-level", "debug", "--frames", "10000000"},
                      cl, error))
        << error;
    EXPECT_EQ(cl.mode, RunMode::Headless);
    EXPECT_FLOAT_EQ(cl.runner.frameSeconds, 0.001f);
    EXPECT_EQ(cl.runner.seed, UINT64_MAX);
    EXPECT_EQ(cl.runner.levels, 0);
    EXPECT_EQ(cl.dataDir, "d");
    EXPECT_EQ(cl.assetsDir, "a");
    EXPECT_EQ(cl.logLevel, LogLevel::Debug);
    EXPECT_EQ(cl.frames, 10000000);
    CommandLine top;
    ASSERT_TRUE(Parse({"--headless", "--dt", "0.3333"}, top, error)) << error;
}

TEST(CommandLine, ABadFlagEndsTheRunWithStatus2AndSaysWhy) {
    ScratchDir dir("command-line");
    ChildOptions o;
    o.args = {"--headless", "--levels", "1", "--dt", "1e-46"};
    o.stdoutFile = dir.path / "out.txt";
    o.stderrFile = dir.path / "err.txt";
    const ChildExit e = RunToEnd(o);
    EXPECT_TRUE(e.exited && e.code == 2) << e.code;
    EXPECT_EQ(ReadText(o.stdoutFile), "") << "nothing played";
    EXPECT_EQ(Lines(ReadText(o.stderrFile)).at(0),
              "swell: --dt: '1e-46' is out of range: a frame time from 0.001 to 0.333 seconds");
}

// The engine's plain lines (the ad manager's "init ADS" at every start) stay off the
// terminal unless asked for, and never reach stdout, which carries the run's own lines.
TEST(CommandLine, TheLogLevelChoosesWhatIsPrintedAndStdoutKeepsOnlyTheRun) {
    const struct {
        const char* level;   // null: the default
        bool initShown;
    } cases[] = {{nullptr, false}, {"error", false}, {"info", true}, {"debug", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level ? c.level : "(default)");
        ScratchDir dir("log-level");
        ChildOptions o;
        o.args = {"--headless", "--levels", "0"};
        if (c.level) o.args.insert(o.args.end(), {"--log-level", c.level});
        o.stdoutFile = dir.path / "out.txt";
        o.stderrFile = dir.path / "err.txt";
        ASSERT_EQ(RunToEnd(o).code, 0);
        const auto out = Lines(ReadText(o.stdoutFile));
        ASSERT_EQ(out.size(), 1u) << ReadText(o.stdoutFile);
        EXPECT_EQ(out[0].rfind("summary: 0 levels", 0), 0u) << out[0];
        EXPECT_EQ(CountContaining(Lines(ReadText(o.stderrFile)), "init ADS"), c.initShown ? 1 : 0) << ReadText(o.stderrFile);
    }
}

}  // namespace
}  // namespace swell::test
