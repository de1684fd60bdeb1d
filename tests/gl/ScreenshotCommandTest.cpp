// `swell --screenshot` and `swell --has-window` run as processes, the way `make play`, the
// README's pictures and a player's shell use them. No X server is needed for the picture.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "stb_image.h"

namespace swell::gl::test {
namespace {

// Runs swell with `args`, without a display when `noDisplay`; its exit status.
int RunSwell(std::vector<std::string> args, bool noDisplay = true) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (noDisplay) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        // argv takes writable char pointers, so the path is copied into a string; bin and args own
        // the bytes until execv replaces the process.
        std::string bin = SWELL_BINARY;
        std::vector<char*> argv{bin.data()};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
        // from the test process, and 127 differs from the 0, 1 and 2 the tests expect.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, so a crash cannot pass for an expected exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ScreenshotCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / ("swell-shot-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ScreenshotCommand, WritesAPortraitPictureOfTheRaceWithoutAnyDisplay) {
    const std::string file = (dir / "race.png").string();
    ASSERT_EQ(RunSwell({"--screenshot", file, "--frames", "120", "--seed", "3", "--data", (dir / "data").string()}), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "a PNG: " << file;
    // The 4 passed to stbi_load forces four channels whatever the file holds, hence w * h * 4
    // bytes.
    Image img{w, h, std::vector<uint8_t>(px, px + size_t(w) * h * 4)};
    stbi_image_free(px);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    EXPECT_GT(DistinctColors(img), 40);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "progress.store")) << "--data is where the run keeps its progress";
}

TEST_F(ScreenshotCommand, FailsClearlyWhenThePictureCannotBeWritten) {
    // Exit code 1 is a run that failed, here on a missing folder; 2 is a refused command line.
    EXPECT_EQ(RunSwell({"--screenshot", (dir / "no" / "such" / "folder" / "x.png").string(), "--frames", "0"}), 1);
    EXPECT_EQ(RunSwell({"--screenshot"}), 2) << "a missing file name is a usage error";
    EXPECT_EQ(RunSwell({"--screenshot", "x.png", "--frames", "-3"}), 2);
}

TEST(HasWindow, IsFalseWithoutADisplay) { EXPECT_EQ(RunSwell({"--has-window"}), 1); }

}  // namespace
}  // namespace swell::gl::test
