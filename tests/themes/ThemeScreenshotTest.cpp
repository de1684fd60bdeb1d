// swell-matedit's preview through the offscreen GL renderer: one screenshot per shipped
// pattern of the themed level, and the three visibly differ. The PNGs stay in the test's
// working folder (themes-screenshots/) for a look.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ThemesTestSupport.h"
#include "stb_image.h"
#include "tools/MatEditTool.h"
#include "tools/OffscreenCapture.h"

namespace swell::test {
namespace {
using namespace MatEditor;

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

Png ReadPng(const std::string& path) {
    Png p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
    if (data) p.rgb.assign(data, data + size_t(p.w) * size_t(p.h) * 3);
    stbi_image_free(data);
    return p;
}

// Share of pixels whose colour differs by more than `tolerance` in some channel.
double DifferentShare(const Png& a, const Png& b, int tolerance = 24) {
    size_t differ = 0, n = a.rgb.size() / 3;
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.rgb[i * 3 + c]) - int(b.rgb[i * 3 + c])) > tolerance) {
                ++differ;
                break;
            }
    return double(differ) / double(n);
}

class ThemeScreenshotTest : public ThemeTest {};

TEST_F(ThemeScreenshotTest, EachPatternPreviewLooksDifferent) {
    ::mkdir("themes-screenshots", 0755);
    const std::string file = ::testing::TempDir() + "/screenshot-registry.json";
    {
        std::ifstream in(SourceAssetsDir() + "/themes/MaterialInstallerData.json");
        std::ofstream(file) << in.rdbuf();
    }
    MatEditHooks hooks;
    hooks.buildLevel = BuildShippedThemedLevel;
    hooks.capture = CaptureSceneToPng;
    std::vector<Png> shots;
    for (const char* pattern : {"0", "1", "2"}) {
        std::string png = std::string("themes-screenshots/pattern-") + pattern + ".png";
        std::ostringstream out, err;
        ASSERT_EQ(RunMatEdit({"--file", file, "preview", pattern, png, "--width", "180", "--height", "320"}, hooks, out, err), 0)
            << err.str();
        shots.push_back(ReadPng(png));
        ASSERT_EQ(shots.back().w, 180) << png;
        ASSERT_EQ(shots.back().h, 320) << png;
    }
    for (size_t a = 0; a < shots.size(); ++a)
        for (size_t b = a + 1; b < shots.size(); ++b)
            EXPECT_GT(DifferentShare(shots[a], shots[b]), 0.5) << "patterns " << a << " and " << b;
    EXPECT_EQ(CountKind(LogKind::Error) + CountKind(LogKind::Exception), 0);
}

}  // namespace
}  // namespace swell::test
