// Where the window keeps its data, through the real `swell` (no display is needed: both
// answers come before a window would open):
// - a second window on a data folder a game holds says the game is already running and exits
//   with status 0, touching nothing;
// - with an empty HOME and XDG_DATA_HOME there is no per-user folder: the game says its
//   progress will not be saved and picks no shared folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/reliability/ChildProcess.h"

namespace swell::test {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, ASecondWindowOnAFolderInUseSaysTheGameIsRunningAndExitsCleanly) {
    ScratchDir dir("second-window");
    const fs::path data = dir.path / "data";
    Child first;
    ChildOptions playing;
    playing.args = {"--headless", "--levels", "1000", "--data", data.string()};
    ASSERT_TRUE(first.Start(playing));
    // The first game holds the folder once its store is written.
    for (int i = 0; i < 500 && !fs::exists(data / "progress.store"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(data / "progress.store"));

    ChildOptions window;
    window.args = {"--data", data.string(), "--frames", "5"};
    window.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    window.stderrFile = dir.path / "err.txt";
    const ChildExit e = RunToEnd(window);
    first.Kill();
    first.Wait();
    const auto err = Lines(ReadText(window.stderrFile));
    if (!err.empty() && err[0].find("this build has no window") != std::string::npos) GTEST_SKIP() << err[0];
    EXPECT_TRUE(e.exited && e.code == 0) << "status " << e.code;
    ASSERT_EQ(err.size(), 1u) << ReadText(window.stderrFile);
    EXPECT_NE(err[0].find("the game is already running on the data folder " + data.string()), std::string::npos)
        << err[0];
}

TEST(DataFolder, WithoutAHomeTheGameSaysItCannotSaveAndUsesNoSharedFolder) {
    ScratchDir dir("no-home");
    const fs::path tmp = dir.path / "tmp";
    fs::create_directories(tmp);
    ChildOptions window;
    window.args = {"--frames", "5"};
    window.env = {{"HOME", ""}, {"XDG_DATA_HOME", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"TMPDIR", tmp.string()}};
    window.stderrFile = dir.path / "err.txt";
    const ChildExit e = RunToEnd(window);
    const auto err = Lines(ReadText(window.stderrFile));
    ASSERT_FALSE(err.empty());
    if (err[0].find("this build has no window") != std::string::npos) GTEST_SKIP() << err[0];
    EXPECT_TRUE(e.exited && e.code != 0) << "no display here, and nowhere to save";
    EXPECT_NE(err[0].find("there is no per-user data folder"), std::string::npos) << err[0];
    EXPECT_NE(err[0].find("will not be saved"), std::string::npos) << err[0];
    EXPECT_TRUE(fs::is_empty(tmp)) << "the scratch folder it played in is gone";
}

}  // namespace
}  // namespace swell::test
