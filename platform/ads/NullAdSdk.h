// An ad SDK that never starts: no event is ever raised, nothing is ever ready.
// Serves when ads are disabled (bad settings) or in runs that want no ads.
#pragma once
#include "platform/ads/AdSdk.h"

namespace swell {

class NullAdSdk final : public AdSdk {
public:
    void SetSdkKey(std::string_view) override {}
    void InitializeSdk() override {}
    bool IsInitialized() const override { return false; }
    bool HasUserConsent() const override { return false; }
    void SetHasUserConsent(bool) override {}
    void LoadInterstitial(std::string_view) override {}
    bool IsInterstitialReady(std::string_view) const override { return false; }
    void ShowInterstitial(std::string_view) override {}
    void LoadRewardedAd(std::string_view) override {}
    bool IsRewardedAdReady(std::string_view) const override { return false; }
    void ShowRewardedAd(std::string_view) override {}
    void CreateBanner(std::string_view, BannerPosition) override {}
    void SetBannerBackgroundColor(std::string_view, AdColor) override {}
    void ShowBanner(std::string_view) override {}
    void HideBanner(std::string_view) override {}
    void ShowMediationDebugger() override {}
    void Update(float) override {}
};

}  // namespace swell
