// Fixtures for the race tests: the real level scene played headless, with an in-memory store,
// a recording analytics SDK and every process-wide static reset before and after each test.
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "menus/MainMenuController.h"
#include "monetization/AdNetworkManager.h"
#include "monetization/TelemetryManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "race/CoinController.h"
#include "race/GameManager.h"
#include "race/GameStats.h"
#include "race/LevelController.h"
#include "racers/AiController.h"
#include "racers/HumanController.h"
#include "platform/ui/Text.h"
#include "tests/race/GameStatics.h"
#include "tests/support/RecordingAnalytics.h"

namespace swell::test {

class GameTest : public ::testing::Test {
protected:
    // Declared before the session: the scene's components write into them until it ends.
    KeyValueStore store;   // in memory
    RecordingAnalytics analytics;
    MemoryLogSink log;
    std::unique_ptr<GameSession> session;

    void SetUp() override {
        ResetGameStatics(7);
        Store::Use(&store);
        TelemetryManager::UseSdk(&analytics);
        Log::AddSink(&log);
        Log::RemoveSink(Log::StderrSink());
    }
    void TearDown() override {
        session.reset();
        Log::RemoveSink(&log);
        Log::AddSink(Log::StderrSink());
        ResetGameStatics(7);
        Store::Use(nullptr);
    }

    // Loads the level scene and runs it up to the menu.
    GameSession& Begin() {
        session = std::make_unique<GameSession>();
        EXPECT_TRUE(session->WaitForLevel());
        return *session;
    }
    // Ends the session and starts the statics again, as a new process on the same store would.
    void FreshProcess() {
        session.reset();
        ResetGameStatics(8);
        TelemetryManager::UseSdk(&analytics);
    }

    LevelController& Level() { return *LevelController::Self(); }
    GameObject& Object(const std::string& name) {
        GameObject* o = FindObjectByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    HumanController& Player() { return *Object("Player1").GetComponent<HumanController>(); }
    AiController& Rival() { return *Object("Rival").GetComponent<AiController>(); }
    void RunFor(float seconds) { session->loop.RunFor(seconds); }
    void Step() { session->loop.Step(); }

    // Puts both racers and the finish at these x (before the start nothing moves them).
    void Place(float playerX, float rivalX, float finishX) {
        Player().Player->transform.SetLocalPosition({playerX, Player().Player->transform.localPosition().y, Player().Player->transform.localPosition().z});
        Rival().Player->transform.SetLocalPosition({rivalX, Rival().Player->transform.localPosition().y, Rival().Player->transform.localPosition().z});
        Vector3 f = Level().Finish->position();
        f.x = finishX;
        Level().Finish->SetPosition(f);
    }
    // A level decided at once: the player (win) or the rival (loss) just past the finish.
    void DecideNow(bool playerWins) {
        Place(playerWins ? 1000.5f : 990, playerWins ? 990 : 1000.5f, 1000);
        Step();
    }
    bool WinShown() { return Level().WinPanel && Level().WinPanel->activeSelf(); }
    bool LoseShown() { return Level().LosePanel && Level().LosePanel->activeSelf(); }
};

}  // namespace swell::test
