// The scripted SDK is what every ad-manager test stands on: check the parts those tests
// rely on without restating them (call order, fired ids, readiness after a show).
#include "tests/support/ScriptedAdSdk.h"

#include <gtest/gtest.h>

namespace swell {
namespace {

TEST(ScriptedAdSdk, RecordsCallsAndFiresWithTheLastAdUnit) {
    ScriptedAdSdk sdk;
    AdSdk& api = sdk;
    std::vector<std::string> heard;
    api.OnRewardedAdLoadedEvent.Add([&](const AdInfo& i) { heard.push_back("loaded " + i.adUnitId); });
    api.OnRewardedAdReceivedRewardEvent.Add(
        [&](const AdInfo& i, const AdReward& r) { heard.push_back("reward " + i.adUnitId + " " + r.label); });
    api.OnSdkInitializedEvent.Add([&](const SdkConfiguration& c) {
        heard.push_back(c.consentDialogState == ConsentDialogState::Applies ? "init applies" : "init other");
    });

    api.SetSdkKey("secret");
    api.InitializeSdk();
    sdk.FireInitialized(ConsentDialogState::Applies);
    api.LoadRewardedAd("r1");
    sdk.FireRewardedLoaded();
    EXPECT_TRUE(api.IsRewardedAdReady("r1"));
    api.ShowRewardedAd("r1");
    EXPECT_FALSE(api.IsRewardedAdReady("r1"));
    sdk.FireRewardedReward();

    EXPECT_TRUE(api.IsInitialized());
    EXPECT_EQ(heard, (std::vector<std::string>{"init applies", "loaded r1", "reward r1 reward"}));
    ASSERT_EQ(sdk.calls.size(), 4u);
    EXPECT_EQ(sdk.calls[0].op, "SetSdkKey");
    EXPECT_EQ(sdk.calls[0].adUnitId, "") << "the key stays out of the call list";
    EXPECT_EQ(sdk.calls[3].op, "ShowRewardedAd");
    EXPECT_EQ(sdk.calls[3].adUnitId, "r1");
    EXPECT_EQ(sdk.Count("LoadRewardedAd"), 1);
}

}  // namespace
}  // namespace swell
