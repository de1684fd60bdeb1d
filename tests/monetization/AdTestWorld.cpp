/*
 * Builds the scenes the ad tests run in and puts process-wide state back around them. A world
 * first resets the statics, then installs its store, SDKs and log sink, and only then creates the
 * runtime, whose scene 0 holds the persistent object and the test's extras. The level scene with
 * menus goes through the real builder instead and gets menus added only if it has none. On
 * teardown the runtime ends before the store and sinks are taken away.
 */
#include "tests/monetization/AdTestWorld.h"

#include "menus/GDRPChecker.h"
#include "menus/MainMenuController.h"
#include "menus/ScreenResolution.h"
#include "monetization/AdTelemetryConnector.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "race/GlobalObject.h"
#include "race/LevelController.h"
#include "scene/LevelAssets.h"
#include "scene/LevelScene.h"
#include "scene/MenuBuilders.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {

AdSettings TestAdSettings() {
    AdSettings s;
    s.sdkKey = std::string(43, 'k') + std::string(43, '_');
    s.interstitialAdUnitId = "00000000000000a1";
    s.rewardedAdUnitId = "00000000000000b2";
    s.bannerAdUnitId = "00000000000000c3";
    s.privacyPolicyUrl = "https://example.com/privacy";
    s.adsEnabled = true;
    return s;
}

// Application::recordOnly is left true, also after an AdTestWorld ends, because its destructor
// calls this too. The display size is set after Screen::Reset so that the reset cannot undo it.
void ResetAllStatics(uint64_t seed) {
    ResetGameStatics(seed);   // the race's statics
    AdTelemetryConnector::ResetForTests();
    MainMenuController::ResetForTests();
    GDRPChecker::ResetForTests();
    ScreenResolution::ResetForTests();
    Application::ClearReachabilityOverride();
    Application::recordOnly = true;   // a test never starts a browser
    Screen::Reset();
    Screen::SetDisplaySize(720, 1280);
}

// An event without fields still adds an empty EventValue, so the result has one entry per matching
// event and its size can serve as the event count.
std::vector<EventValue> FirstValues(const RecordingAnalytics& analytics, const std::string& name) {
    std::vector<EventValue> out;
    for (const RecordedEvent& e : analytics.events)
        if (e.name == name) out.push_back(e.fields.empty() ? EventValue{} : e.fields.front().second);
    return out;
}

namespace {

// The persistent object as the level scene builds it, with the ad components added.
void BuildPersistentObject(Scene& scene) {
    GameObject& global = scene.CreateObject("Global");
    global.AddComponent<GlobalObject>();
    auto& telemetry = global.AddComponent<TelemetryManager>();
    const TelemetryRegistryDef& registry = *CurrentLevelAssets().telemetry;
    telemetry.eventNames.assign(registry.eventNames.begin(), registry.eventNames.end());
    telemetry.eventParameters.assign(registry.eventParameters.begin(), registry.eventParameters.end());
    AddAdComponents(global, telemetry);
}

// The newest object with this component: a reload's copy comes after the persistent one.
template <class T>
T* Newest(Scene& scene) {
    std::vector<T*> all;
    scene.FindComponentsInScene(all);
    return all.empty() ? nullptr : all.back();
}

// A null parent gives null, so lookups chain: without a WinPanel, "Card" is null and then
// "X5Button" is null too.
GameObject* Child(GameObject* parent, const char* name) {
    Transform* t = parent ? parent->transform.Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

void BuildLevelSceneWithMenus(Scene& scene) {
    BuildLevelScene(scene);
    if (scene.FindComponentInScene<MainMenuController>()) return;   // the scene builds them itself
    LevelMenuParts parts;
    if (GlobalObject* global = Newest<GlobalObject>(scene)) {
        parts.persistent = &global->gameObject();
        parts.telemetry = global->GetComponent<TelemetryManager>();
    }
    LevelController* lc = Newest<LevelController>(scene);
    parts.menuPanel = lc ? lc->MenuPanel.Get() : nullptr;
    // The canvas is reached as the menu panel's parent, so the panel has to sit under one.
    parts.canvas = parts.menuPanel ? &parts.menuPanel->transform.parent()->gameObject() : nullptr;
    parts.coinCounter = Child(parts.canvas, "CoinCounter");
    parts.fiveTimesButton = Child(Child(lc ? lc->WinPanel.Get() : nullptr, "Card"), "X5Button");
    BuildLevelMenus(scene, parts);
}

AdTestWorld::AdTestWorld(std::function<void(Scene&)> extra, AdSettings settings, AdSdk* otherSdk) {
    ResetAllStatics();
    Store::Use(&store);
    TelemetryManager::UseSdk(&analytics);
    // `otherSdk` is borrowed, not owned, so it has to outlive this world.
    AdNetworkManager::UseSdk(otherSdk ? otherSdk : &sdk, std::move(settings));
    Log::AddSink(&log);
    Log::RemoveSink(Log::StderrSink());
    runtime_ = std::make_unique<Runtime>();
    loop_ = std::make_unique<HeadlessLoop>(*runtime_);
    // The builder keeps its own copy of `extra`, because Reload runs it again after the
    // constructor's argument is gone.
    runtime_->scene.RegisterScene(0, [extra](Scene& scene) {
        BuildPersistentObject(scene);
        if (extra) extra(scene);
    });
    runtime_->scene.LoadScene(0);
    loop_->Step();
}

AdTestWorld::~AdTestWorld() {
    // The loop was built on a reference to the runtime, so it goes first.
    loop_.reset();
    runtime_.reset();
    Log::RemoveSink(&log);
    Log::AddSink(Log::StderrSink());
    Store::Use(nullptr);
    ResetAllStatics();
}

// Store, recorded events and statics are not reset here, so a test can see what carries over a
// scene load.
void AdTestWorld::Reload() {
    runtime_->scene.LoadScene(0);
    loop_->Step();
}

}  // namespace swell::test
