/*
 * Brings up the ad SDK and hands it to the placements. The first manager created claims the
 * instance; enabling it subscribes to the SDK's start event, sets the key and initialises, and
 * InitAds then starts the placements when that event arrives. Its updates pump the SDK throughout.
 * A generation number, raised by UseSdk and ResetForTests, tells a manager whether the SDK it
 * started is still the current one.
 */
#include "monetization/AdNetworkManager.h"

#include "platform/ads/NullAdSdk.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace swell {

namespace {

NullAdSdk& NullSdk() {
    static NullAdSdk sdk;
    return sdk;
}

}  // namespace

void AdNetworkManager::UseSdk(AdSdk* sdk, AdSettings settings) {
    ++generation_;
    // Reads adsEnabled before the next line moves the settings away.
    sdk_ = settings.adsEnabled ? sdk : nullptr;
    settings_ = std::move(settings);
}

AdSdk& AdNetworkManager::Sdk() { return sdk_ ? *sdk_ : NullSdk(); }

const AdSettings& AdNetworkManager::Settings() { return settings_; }

void AdNetworkManager::ResetForTests() {
    instance.Reset();
    ++generation_;
    sdk_ = nullptr;
    settings_ = AdSettings{};
    Rewarded::ResetForTests();
}

void AdNetworkManager::OnCreate() {
    if (instance) {
        Destroy(gameObject());
        return;
    }
    instance = this;
}

void AdNetworkManager::OnEnable() {
    // A duplicate from a reloaded scene is enabled before its object goes: it stays silent.
    // Start-up happens once, also if the persistent object were disabled and enabled again.
    if (instance.Get() != this || started_) return;
    started_ = true;
    startedGeneration_ = generation_;
    Log::Info("init ADS", &gameObject());
    AdSdk& sdk = Sdk();
    Ref<AdNetworkManager> self(this);
    // Subscribed before InitializeSdk, so the start event is not missed even if it is raised
    // during that call.
    initSub_ = sdk.OnSdkInitializedEvent.Add([self](const SdkConfiguration& configuration) {
        if (AdNetworkManager* m = self.Get()) m->InitAds(configuration);
    });
    sdk.SetSdkKey(settings_->sdkKey);
    sdk.InitializeSdk();
}

void AdNetworkManager::OnUpdate() {
    if (started_ && startedGeneration_ == generation_ && instance.Get() == this)
        Sdk().Update(Time::UnscaledDeltaTime());
}

void AdNetworkManager::OnDestroy() {
    // Skipped after a change of SDK: initSub_ is an id of the old one, which may be gone.
    if (started_ && startedGeneration_ == generation_) Sdk().OnSdkInitializedEvent.Remove(initSub_);
    if (instance.Get() == this) instance.Reset();
}

void AdNetworkManager::InitAds(const SdkConfiguration&) {
    if (swell::Interstitial* i = Interstitial.Get()) i->InitializeInterstitialAds();
    if (swell::Rewarded* r = Rewarded.Get()) r->InitializeRewardedAds();
    if (swell::Banner* b = Banner.Get()) {
        b->InitializeBannerAds();
        b->Show();
    }
}

}  // namespace swell
