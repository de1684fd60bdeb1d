// The ad manager: starts the ad-mediation SDK once per run and runs the game's three
// placements through it (Interstitial.h, Rewarded.h, Banner.h).
// - It sits with its placements on the persistent object. A copy brought by a reloaded scene
//   destroys its own object on creation and never touches the SDK.
// - The SDK is process-wide (UseSdk). The live manager pumps it once per frame (its Update),
//   so every SDK event arrives inside the frame, on the main thread: the app must not pump it
//   as well.
// - Start-up, when enabled: "init ADS", the key, initialise. When the SDK reports that it has
//   started: both full-screen placements subscribe and load, the banner is created and shown
//   (when the device is online).
// - Ad settings of the wrong form (AdSettings::adsEnabled false) leave the null SDK in
//   place: nothing ever loads, every Show finds no ad ready, and the game plays on.
#pragma once
#include <cstdint>

#include "monetization/Banner.h"
#include "monetization/Interstitial.h"
#include "monetization/Rewarded.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSettings.h"
#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace swell {

class AdNetworkManager final : public Behaviour<AdNetworkManager> {
public:
    // Kept per running game (platform/core/ContextValue.h); the names read like statics.
    struct PerGame {
        Ref<AdNetworkManager> instance;
        AdSdk* sdk_ = nullptr;
        uint64_t generation_ = 0;
        AdSettings settings_;
    };
    static constexpr ContextValue<&PerGame::instance> instance{};   // the live manager

    // Authoring data: the placements, on the same persistent object.
    Ref<swell::Interstitial> Interstitial;
    Ref<swell::Rewarded> Rewarded;
    Ref<swell::Banner> Banner;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // The SDK for the run and its settings (key and ad unit ids). The SDK is not owned and
    // must outlive every scene. Settings that are not all of the right form, or no SDK,
    // select the null SDK: ads off.
    // Replacing the SDK while a manager lives detaches that manager: the old SDK is neither
    // pumped nor touched again (the caller may destroy it), and ads stay off for the run.
    static void UseSdk(AdSdk* sdk, AdSettings settings);
    static AdSdk& Sdk();
    // Counts the calls of UseSdk: names the SDK in use, for components that subscribed to it.
    static uint64_t SdkGeneration() { return generation_; }
    static const AdSettings& Settings();
    // Clears `instance`, the SDK, the settings and the rewarded placement's statics.
    static void ResetForTests();

private:
    void InitAds(const SdkConfiguration& configuration);

    bool started_ = false;
    uint64_t startedGeneration_ = 0;   // the SDK this manager started and subscribed to
    Subscription initSub_ = 0;

    static constexpr ContextValue<&PerGame::sdk_> sdk_{};
    static constexpr ContextValue<&PerGame::generation_> generation_{};
    static constexpr ContextValue<&PerGame::settings_> settings_{};
};

}  // namespace swell
