// Fixture for scene-level menu tests: the real level scene with the menus added, played
// headless over a scripted ad SDK, an in-memory store and a recording analytics SDK.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "menus/MainMenuController.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/LevelController.h"
#include "racers/HumanController.h"
#include "tests/monetization/AdTestWorld.h"

namespace swell::test {

class MenuScene : public ::testing::Test {
protected:
    // Declared before the session: the scene's components write into them until it ends.
    ScriptedAdSdk sdk;
    KeyValueStore store;   // in memory
    RecordingAnalytics analytics;
    MemoryLogSink log;
    std::unique_ptr<GameSession> session;

    void SetUp() override {
        ResetAllStatics(7);
        UseSdks();
        Store::Use(&store);
        Log::AddSink(&log);
        Log::RemoveSink(Log::StderrSink());
    }
    void TearDown() override {
        session.reset();
        Log::RemoveSink(&log);
        Log::AddSink(Log::StderrSink());
        ResetAllStatics(7);
        Store::Use(nullptr);
    }
    void UseSdks() {
        TelemetryManager::UseSdk(&analytics);
        AdNetworkManager::UseSdk(&sdk, TestAdSettings());
    }

    // Loads the level scene with its menus and runs it up to the menu.
    GameSession& Begin() {
        session = std::make_unique<GameSession>();
        session->runtime.scene.RegisterScene(0, BuildLevelSceneWithMenus);
        EXPECT_TRUE(session->WaitForLevel());
        return *session;
    }
    // Ends the session and starts the statics again, as a new run of the app on the same
    // store and SDK state would.
    void FreshProcess() {
        session.reset();
        ResetAllStatics(8);
        UseSdks();
    }
    void Reload() {
        LevelController::Self()->RestartLevel();
        ASSERT_TRUE(session->WaitForLevel());
    }

    GameObject* Find(const std::string& name) { return session->runtime.scene.FindObjectByName(name); }
    bool Shown(const std::string& name) { return Find(name) != nullptr; }
    // The text of the first label on or under the active object `name`.
    std::string TextOf(const std::string& name) {
        GameObject* o = Find(name);
        Text* t = o ? o->GetComponentInChildren<Text>() : nullptr;
        return t ? std::string(t->text) : "<no " + name + ">";
    }
    std::vector<EventValue> FirstValuesOf(const std::string& name) const { return FirstValues(analytics, name); }
    bool Tap(const std::string& name) { return session->TapObject(name); }
    void RunFor(float seconds) { session->loop.RunFor(seconds); }
    HumanController& Player() { return *Find("Player1")->GetComponent<HumanController>(); }
    MainMenuController& Shop() { return *Find("Shop")->GetComponent<MainMenuController>(); }
};

}  // namespace swell::test
