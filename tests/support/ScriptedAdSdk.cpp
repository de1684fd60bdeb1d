/*
 * Stands in for an ad SDK with no timing or decisions of its own. Calls from the code under test
 * are recorded and update plain fields, but raise no events. The test then plays the SDK's part
 * through the Fire methods, which raise events with the ad unit id last used for that format.
 * Interstitial and rewarded ads keep separate ids and ready flags, so firing for one does not
 * disturb the other.
 */
#include "tests/support/ScriptedAdSdk.h"

namespace swell {
namespace {
// Only the id and network name are filled in; the other fields keep the defaults of AdInfo.
AdInfo Info(const std::string& adUnitId) {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.networkName = "Scripted";
    return info;
}
}  // namespace

int ScriptedAdSdk::Count(std::string_view op) const {
    int n = 0;
    for (const auto& c : calls) n += c.op == op;
    return n;
}

void ScriptedAdSdk::SetSdkKey(std::string_view key) {
    Record("SetSdkKey");   // the key is kept in sdkKey, not in the call list
    sdkKey = std::string(key);
}
// Does not mark the SDK initialised. That waits for FireInitialized, so a test can examine the
// time in between.
void ScriptedAdSdk::InitializeSdk() { Record("InitializeSdk"); }
void ScriptedAdSdk::SetHasUserConsent(bool consent) {
    Record("SetHasUserConsent");
    hasUserConsent = consent;
}

// The ready flag stays as it was until the test fires an outcome.
void ScriptedAdSdk::LoadInterstitial(std::string_view adUnitId) {
    Record("LoadInterstitial", adUnitId);
    lastInterstitialId = std::string(adUnitId);
}
// Remembers the id as well, so events fired afterwards name the ad that was shown. Nothing checks
// readiness here: a show without a loaded ad is recorded like any other.
void ScriptedAdSdk::ShowInterstitial(std::string_view adUnitId) {
    Record("ShowInterstitial", adUnitId);
    lastInterstitialId = std::string(adUnitId);
    interstitialReady = false;
}
void ScriptedAdSdk::LoadRewardedAd(std::string_view adUnitId) {
    Record("LoadRewardedAd", adUnitId);
    lastRewardedId = std::string(adUnitId);
}
void ScriptedAdSdk::ShowRewardedAd(std::string_view adUnitId) {
    Record("ShowRewardedAd", adUnitId);
    lastRewardedId = std::string(adUnitId);
    rewardedReady = false;
}

// Creating a banner leaves bannerVisible alone; only ShowBanner sets it.
void ScriptedAdSdk::CreateBanner(std::string_view adUnitId, BannerPosition position) {
    Record("CreateBanner", adUnitId);
    lastBannerId = std::string(adUnitId);
    bannerCreated = true;
    bannerPosition = position;
}
void ScriptedAdSdk::SetBannerBackgroundColor(std::string_view adUnitId, AdColor color) {
    Record("SetBannerBackgroundColor", adUnitId);
    bannerColor = color;
}
void ScriptedAdSdk::ShowBanner(std::string_view adUnitId) {
    Record("ShowBanner", adUnitId);
    bannerVisible = true;
}
void ScriptedAdSdk::HideBanner(std::string_view adUnitId) {
    Record("HideBanner", adUnitId);
    bannerVisible = false;
}
void ScriptedAdSdk::ShowMediationDebugger() { Record("ShowMediationDebugger"); }

void ScriptedAdSdk::FireInitialized(ConsentDialogState state) {
    // Set before the event is raised, so a handler that asks IsInitialized already gets true.
    initialized = true;
    OnSdkInitializedEvent.Raise(SdkConfiguration{state});
}

void ScriptedAdSdk::FireInterstitialLoaded() {
    // The flag must be set before raising: a handler may show the ad at once, which clears the
    // flag, and setting it afterwards would make a used ad look ready.
    interstitialReady = true;
    OnInterstitialLoadedEvent.Raise(Info(lastInterstitialId));
}
void ScriptedAdSdk::FireInterstitialLoadFailed(int code) {
    OnInterstitialLoadFailedEvent.Raise(lastInterstitialId, AdError{code, "scripted"});
}
void ScriptedAdSdk::FireInterstitialDisplayed() { OnInterstitialDisplayedEvent.Raise(Info(lastInterstitialId)); }
void ScriptedAdSdk::FireInterstitialFailedToDisplay(int code) {
    OnInterstitialAdFailedToDisplayEvent.Raise(Info(lastInterstitialId), AdError{code, "scripted"});
}
void ScriptedAdSdk::FireInterstitialClicked() { OnInterstitialClickedEvent.Raise(Info(lastInterstitialId)); }
void ScriptedAdSdk::FireInterstitialHidden() { OnInterstitialHiddenEvent.Raise(Info(lastInterstitialId)); }

void ScriptedAdSdk::FireRewardedLoaded() {
    rewardedReady = true;
    OnRewardedAdLoadedEvent.Raise(Info(lastRewardedId));
}
void ScriptedAdSdk::FireRewardedLoadFailed(int code) {
    OnRewardedAdLoadFailedEvent.Raise(lastRewardedId, AdError{code, "scripted"});
}
void ScriptedAdSdk::FireRewardedDisplayed() { OnRewardedAdDisplayedEvent.Raise(Info(lastRewardedId)); }
void ScriptedAdSdk::FireRewardedFailedToDisplay(int code) {
    OnRewardedAdFailedToDisplayEvent.Raise(Info(lastRewardedId), AdError{code, "scripted"});
}
void ScriptedAdSdk::FireRewardedClicked() { OnRewardedAdClickedEvent.Raise(Info(lastRewardedId)); }
void ScriptedAdSdk::FireRewardedHidden() { OnRewardedAdHiddenEvent.Raise(Info(lastRewardedId)); }
// Does not look at what was shown or fired before, so a test can send rewards twice, late or after
// the hidden event.
void ScriptedAdSdk::FireRewardedReward(AdReward reward) {
    OnRewardedAdReceivedRewardEvent.Raise(Info(lastRewardedId), reward);
}

}  // namespace swell
