// The settings' SDK key never reaches a log line, analytics.jsonl or the mediation debugger in
// clear, whatever its form: the level scene with its menus and the local ad network plays a
// few levels (the analytics registry in debug mode, so every event is logged too) with a key
// of the right form, a key one character short, and a settings file broken right after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/HeadlessRunner.h"
#include "monetization/TelemetryManager.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "tests/monetization/AdTestWorld.h"
#include "tests/reliability/ChildProcess.h"
#include "tests/reliability/SecretCheck.h"

namespace swell::test {
namespace {

namespace fs = std::filesystem;

// Made up for this test; of the right form.
const std::string kKey = "t3Qv-9xLm_Pa2Wz7Ks4Bn8Rj1Hc6Yd0Fe5Gu-Ti_Vo3Xp9Nq2Mr7Lw4Js8Kb1Ah6Zg0Cf5De-Ey_Ux3Iw9Oq2s";

std::string SettingsWithKey(const std::string& key, bool brokenAfterKey) {
    return "{\n  \"sdkKey\": \"" + key + "\"" + (brokenAfterKey ? " \"oops\"" : ",") +
           "\n  \"interstitialAdUnitId\": \"0123456789abcdef\",\n  \"rewardedAdUnitId\": \"fedcba9876543210\",\n"
           "  \"bannerAdUnitId\": \"00112233445566aa\",\n  \"privacyPolicyUrl\": \"https://example.org/privacy\"\n}\n";
}

TEST(SdkKey, NeverReachesTheLogTheAnalyticsFileOrTheDebuggerInClear) {
    ASSERT_EQ(kKey.size(), 86u);
    ASSERT_TRUE(IsValidSdkKey(kKey));
    const struct {
        const char* name;
        std::string key;
        bool broken;
        bool adsOn;
    } cases[] = {
        {"a key of the right form", kKey, false, true},
        {"a key one character short", kKey.substr(1), false, false},
        {"a file broken right after the key", kKey, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("sdk-key");
        ResetAllStatics(31);
        MemoryLogSink log;
        Log::AddSink(&log);
        Log::RemoveSink(Log::StderrSink());
        std::ofstream(dir.path / "settings.json") << SettingsWithKey(c.key, c.broken);
        const AdSettings settings = AdSettings::Load(dir.path / "settings.json");
        EXPECT_EQ(settings.adsEnabled, c.adsOn);

        std::vector<std::string> debuggerLines;
        {
            LocalAdNetworkDef def;
            def.dataDir = dir.path;
            def.consentDialogState = ConsentDialogState::DoesNotApply;
            KeyValueStore store;
            LocalAdNetwork network(def);
            JsonLinesAnalytics analytics(dir.path, [] { return Time::UnscaledNow(); });
            Store::Use(&store);
            TelemetryManager::UseSdk(&analytics);
            AdNetworkManager::UseSdk(&network, settings);
            if (!c.adsOn) network.SetSdkKey(c.key);   // a key of the wrong form handed to the SDK anyway
            Application::OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
            {
                GameSession session;
                session.runtime.scene.RegisterScene(0, BuildLevelSceneWithMenus);
                SurferBot bot(31);
                ASSERT_TRUE(session.WaitForLevel());
                ASSERT_TRUE(TelemetryManager::instance);
                TelemetryManager::instance->debug = true;
                for (int level = 0; level < 3; ++level) {
                    session.PlayLevel(bot);
                    session.TapObject("X5Button");
                    session.loop.RunFor(1);
                    network.Close();
                    ASSERT_TRUE(session.Continue());
                }
                // The debugger opens once the ad on screen can be closed.
                session.loop.RunUntil([&] { return !network.Overlay().IsOpen() || network.Overlay().closeAvailable; }, 20);
                network.Close();
                network.ShowMediationDebugger();
                session.loop.Step();
                debuggerLines = network.Overlay().lines;
                network.Close();
            }
            analytics.Flush();
            Store::Use(nullptr);
        }
        Log::RemoveSink(&log);
        Log::AddSink(Log::StderrSink());
        ResetAllStatics();

        if (c.adsOn) {
            EXPECT_TRUE(log.Contains("init ADS")) << "the run started the ad SDK";
        }
        EXPECT_GT(log.lines.size(), 10u) << "the run logged its events";
        for (const LogLine& l : log.lines) EXPECT_FALSE(ShowsSecret(l.text, c.key)) << l.text;
        ASSERT_FALSE(debuggerLines.empty());
        for (const std::string& l : debuggerLines) EXPECT_FALSE(ShowsSecret(l, c.key)) << l;
        const std::string events = ReadText(dir.path / JsonLinesAnalytics::kFileName);
        EXPECT_NE(events.find("level_started"), std::string::npos);
        EXPECT_FALSE(ShowsSecret(events, c.key));
    }
}

}  // namespace
}  // namespace swell::test
