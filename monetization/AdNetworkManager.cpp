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
    sdk_ = settings.adsEnabled ? sdk : nullptr;
    settings_ = std::move(settings);
}

AdSdk& AdNetworkManager::Sdk() { return sdk_ ? *sdk_ : NullSdk(); }

const AdSettings& AdNetworkManager::Settings() { return settings_; }

void AdNetworkManager::ResetForTests() {
    instance.Reset();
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
    if (instance.Get() != this || startedSdk_) return;
    Log::Info("init ADS", &gameObject());
    startedSdk_ = &Sdk();
    Ref<AdNetworkManager> self(this);
    initSub_ = startedSdk_->OnSdkInitializedEvent.Add([self](const SdkConfiguration& configuration) {
        if (AdNetworkManager* m = self.Get()) m->InitAds(configuration);
    });
    startedSdk_->SetSdkKey(settings_.sdkKey);
    startedSdk_->InitializeSdk();
}

void AdNetworkManager::OnUpdate() {
    if (startedSdk_ && instance.Get() == this) startedSdk_->Update(Time::UnscaledDeltaTime());
}

void AdNetworkManager::OnDestroy() {
    if (startedSdk_) startedSdk_->OnSdkInitializedEvent.Remove(initSub_);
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
