// An ad SDK for tests: records every call, answers from flags the test sets, and raises
// any event when the test fires it. Fire* raise at once, as the real SDK does from its
// Update; the ad unit id defaults to the last one the code under test used for that kind.
// Like the real SDK, showing an ad clears its ready flag.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdSdk.h"

namespace swell {

struct ScriptedAdSdk final : AdSdk {
    struct Call {
        std::string op;        // the method name, e.g. "LoadInterstitial"
        std::string adUnitId;  // empty for calls without one
    };
    std::vector<Call> calls;

    std::string sdkKey;
    bool initialized = false;
    bool hasUserConsent = false;
    bool interstitialReady = false;
    bool rewardedReady = false;
    bool bannerCreated = false;
    bool bannerVisible = false;
    BannerPosition bannerPosition = BannerPosition::TopCenter;
    AdColor bannerColor{0.0f, 0.0f, 0.0f, 0.0f};
    float updatedSeconds = 0.0f;   // sum of Update's dt

    std::string lastInterstitialId, lastRewardedId, lastBannerId;

    int Count(std::string_view op) const;

    void SetSdkKey(std::string_view key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized; }
    bool HasUserConsent() const override { return hasUserConsent; }
    void SetHasUserConsent(bool consent) override;
    void LoadInterstitial(std::string_view adUnitId) override;
    bool IsInterstitialReady(std::string_view) const override { return interstitialReady; }
    void ShowInterstitial(std::string_view adUnitId) override;
    void LoadRewardedAd(std::string_view adUnitId) override;
    bool IsRewardedAdReady(std::string_view) const override { return rewardedReady; }
    void ShowRewardedAd(std::string_view adUnitId) override;
    void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(std::string_view adUnitId, AdColor color) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;
    void ShowMediationDebugger() override;
    void Update(float unscaledDt) override { updatedSeconds += unscaledDt; }

    // Marks the SDK initialised and raises the initialised event.
    void FireInitialized(ConsentDialogState state);
    void FireInterstitialLoaded();
    void FireInterstitialLoadFailed(int code = kAdErrorNoFill);
    void FireInterstitialDisplayed();
    void FireInterstitialFailedToDisplay(int code = kAdErrorDisplayFailed);
    void FireInterstitialClicked();
    void FireInterstitialHidden();
    void FireRewardedLoaded();
    void FireRewardedLoadFailed(int code = kAdErrorNoFill);
    void FireRewardedDisplayed();
    void FireRewardedFailedToDisplay(int code = kAdErrorDisplayFailed);
    void FireRewardedClicked();
    void FireRewardedHidden();
    void FireRewardedReward(AdReward reward = {"reward", 1});

private:
    void Record(const char* op, std::string_view adUnitId = {}) { calls.push_back({op, std::string(adUnitId)}); }
};

}  // namespace swell
