/*
 * Creates, shows and hides one banner through the current SDK, addressing it by its ad unit id.
 */
#include "monetization/Banner.h"

#include "monetization/AdNetworkManager.h"
#include "platform/device/Application.h"

namespace swell {

void Banner::InitializeBannerAds() {
    // The fallback id is written back into the field, because Show and Hide must name the same
    // unit that was created here.
    if (bannerAdUnitId.empty()) bannerAdUnitId = AdNetworkManager::Settings().bannerAdUnitId;
    AdSdk& sdk = AdNetworkManager::Sdk();
    sdk.CreateBanner(bannerAdUnitId, BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(bannerAdUnitId, AdColor{1.0f, 1.0f, 1.0f, 1.0f});
}

void Banner::Show() {
    if (Application::InternetReachability() == NetworkReachability::NotReachable) return;
    OnShow.Raise();
    AdNetworkManager::Sdk().ShowBanner(bannerAdUnitId);
}

void Banner::Hide() { AdNetworkManager::Sdk().HideBanner(bannerAdUnitId); }

}  // namespace swell
