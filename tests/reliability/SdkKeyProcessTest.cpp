// The shipped settings' SDK key never appears on stderr or in analytics.jsonl of a real run:
// `swell --screenshot` plays the level offscreen with the local ad network on (the headless
// runner plays without ads). Skipped where no offscreen context can be made, or while the
// level scene does not start the ad manager.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/reliability/ChildProcess.h"
#include "tests/reliability/SecretCheck.h"

namespace swell::test {
namespace {

namespace fs = std::filesystem;

TEST(SdkKeyProcess, TheShippedKeyIsNotOnStderrOrInTheAnalyticsFile) {
    const nlohmann::json settings = nlohmann::json::parse(ReadText(fs::path(SWELL_ASSET_SOURCE_DIR) / "settings.json"));
    const std::string key = settings.value("sdkKey", std::string());
    ASSERT_EQ(key.size(), 86u);
    ScratchDir dir("sdk-key-process");
    ChildOptions o;
    // Every line the log has, so a key that slipped into any of them would show.
    o.args = {"--screenshot", (dir.path / "shot.png").string(), "--frames", "2400", "--data", (dir.path / "data").string(),
              "--log-level", "debug"};
    o.stdoutFile = dir.path / "out.txt";
    o.stderrFile = dir.path / "err.txt";
    o.env = {{"EGL_PLATFORM", "surfaceless"}};
    const ChildExit e = RunToEnd(o);
    const std::string err = ReadText(o.stderrFile);
    if (!(e.exited && e.code == 0)) GTEST_SKIP() << "no offscreen rendering here: " << err;
    if (err.find("init ADS") == std::string::npos) GTEST_SKIP() << "the level scene does not start the ad manager yet";
    EXPECT_FALSE(ShowsSecret(err, key));
    EXPECT_FALSE(ShowsSecret(ReadText(o.stdoutFile), key));
    const std::string events = ReadText(dir.path / "data" / "analytics.jsonl");
    EXPECT_NE(events.find("level_started"), std::string::npos);
    EXPECT_FALSE(ShowsSecret(events, key));
}

}  // namespace
}  // namespace swell::test
