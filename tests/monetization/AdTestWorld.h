// Fixtures for the ad tests. Every process-wide static the ad, menu and race code keeps is
// reset before and after each test.
// - AdTestWorld: a reloadable scene holding only the persistent object as the level scene
//   builds it ("Global": GlobalObject, the analytics registry of assets/telemetry_events.json,
//   the ad manager with its placements and the connector), with a scripted ad SDK, a
//   recording analytics SDK, an in-memory store and a log sink.
// - BuildLevelSceneWithMenus: the real level scene with the menus and device utilities added
//   the way menus/README-integration.md says, for scene-level tests.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monetization/AdNetworkManager.h"
#include "monetization/TelemetryManager.h"
#include "platform/ads/AdSettings.h"
#include "platform/backend/Runtime.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/ScriptedAdSdk.h"

namespace swell::test {

// Settings of the right form (ads on); the values are made up for tests.
AdSettings TestAdSettings();

// Process-start values of every static the game keeps, and a seeded generator.
void ResetAllStatics(uint64_t seed = 7);

// The first values of every event with this name that `analytics` was told, in order.
std::vector<EventValue> FirstValues(const RecordingAnalytics& analytics, const std::string& name);

// The level scene, plus the menus when the scene does not build them yet.
void BuildLevelSceneWithMenus(Scene& scene);

class AdTestWorld {
public:
    // Declared before the runtime: its components hold these until it ends.
    ScriptedAdSdk sdk;
    RecordingAnalytics analytics;
    KeyValueStore store;
    MemoryLogSink log;

    // `extra` adds more objects to the scene after the persistent object; `otherSdk` replaces
    // the scripted `sdk` as the game's ad SDK.
    explicit AdTestWorld(std::function<void(Scene&)> extra = {}, AdSettings settings = TestAdSettings(),
                         AdSdk* otherSdk = nullptr);
    ~AdTestWorld();

    HeadlessLoop& loop() { return *loop_; }
    Scene& scene() { return runtime_->scene; }
    // The live placements.
    AdNetworkManager& Manager() { return *AdNetworkManager::instance; }
    Interstitial& Inter() { return *Manager().Interstitial; }
    Rewarded& Reward() { return *Manager().Rewarded; }
    Banner& Ban() { return *Manager().Banner; }

    void RunFor(float seconds) { loop_->RunFor(seconds); }
    void Step() { loop_->Step(); }
    // Loads the scene again and runs its first frame.
    void Reload();
    // The first values of every reported event with this name, in order.
    std::vector<EventValue> FirstValues(const std::string& name) const { return test::FirstValues(analytics, name); }

private:
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<HeadlessLoop> loop_;
};

}  // namespace swell::test
