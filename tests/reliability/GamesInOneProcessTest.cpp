// The whole game more than once in one process: each runtime keeps its own game state (progress,
// the level's flags and events, the store, the coins, the racer registry; see
// platform/core/ContextValue.h), so
// - the same seed played again in the process gives the race a fresh process gives, and
// - two games stepped side by side, a frame of one and then a frame of the other, each play
//   exactly as when played alone: positions, coins, outcomes, analytics and stored progress,
//   over whole levels with their ends and reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "monetization/TelemetryManager.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "race/CoinController.h"
#include "race/GameStats.h"
#include "race/LevelController.h"
#include "racers/PlayerController.h"
#include "tests/reliability/ChildProcess.h"
#include "tests/support/RecordingAnalytics.h"

namespace swell::test {
namespace {

using Stored = std::map<std::string, int, std::less<>>;
constexpr const char* kProgressKeys[] = {"Level", "Coins", "SpeedLevel", "JumpLevel", "IsFirstSession"};

Stored StoredValues(const KeyValueStore& store) {
    Stored values;
    for (const char* key : kProgressKeys)
        if (store.HasKey(key)) values[key] = store.GetInt(key);
    return values;
}

Stored StoredValues(const std::filesystem::path& file) {
    Stored all, values;
    EXPECT_TRUE(KeyValueStore::Parse(ReadText(file), all)) << file;
    for (const char* key : kProgressKeys)
        if (auto it = all.find(key); it != all.end()) values[key] = it->second;
    return values;
}

// The level and summary lines of one headless run of `levels` levels.
std::vector<std::string> RunLines(const std::string& out) {
    std::vector<std::string> lines;
    for (const std::string& l : Lines(out))
        if (l.rfind("level ", 0) == 0 || l.rfind("summary:", 0) == 0) lines.push_back(l);
    return lines;
}

// One game played as the headless runner plays it, one frame per call of Frame(): a moment on
// the menu, the start tap, the seeded bot's thumb until the outcome, a moment on the end
// panel, continue (or retry), the next level. Each call makes the game's context current
// first, so two of them can be stepped in turn.
class SteppedGame {
public:
    SteppedGame(uint64_t seed, int levels) : bot_(seed), levelsLeft_(levels) {
        EngineContext::MakeCurrent(nullptr);   // built from the process's defaults, as a fresh process
        session_ = std::make_unique<GameSession>();
        Random::Seed(seed);
        Store::Use(&store_);
        TelemetryManager::UseSdk(&analytics_);
    }
    ~SteppedGame() { session_->runtime.MakeCurrent(); }

    bool Done() const { return phase_ == Phase::Done; }

    void Frame() {
        session_->runtime.MakeCurrent();
        HeadlessLoop& loop = session_->loop;
        switch (phase_) {
        case Phase::Loading:
            loop.Step();
            if (LevelUp()) {
                lastLevel_ = LevelController::_self.get().id;
                phase_ = Phase::Menu;
                wait_ = kMenuFrames;
                loadingFrames_ = 0;
            } else if (++loadingFrames_ > kMaxLoadingFrames) {
                ADD_FAILURE() << "the level after level " << level_ << " did not come up";
                phase_ = Phase::Done;
            }
            break;
        case Phase::Menu:
            if (wait_-- > 0) {
                loop.Step();
            } else {
                Tap(session_->runtime.scene.FindObjectByName("ConsentPopup") ? "AcceptButton" : "StartButton");
                phase_ = Phase::StartTap;
            }
            break;
        case Phase::StartTap:
            loop.Step();   // the pointer comes up: the start click (or the consent answer)
            if (LevelController* lc = LevelController::Self(); lc && LevelController::GameStarted) {
                bot_.BeginLevel(session_->runtime.scene);
                level_ = GameStats::LevelNumber();
                startTaps_ = 0;
                phase_ = Phase::Racing;
                raceFrames_ = 0;
            } else if (++startTaps_ < 3) {
                phase_ = Phase::Menu;   // the consent pop-up was answered: now the start
                wait_ = 0;
            } else {
                ADD_FAILURE() << "the start tap did not start level " << GameStats::LevelNumber();
                phase_ = Phase::Done;
            }
            break;
        case Phase::Racing: {
            LevelController* lc = LevelController::Self();
            if (lc && !lc->outcomeApplied() && raceFrames_ < kMaxRaceFrames) {
                loop.SetPointer(bot_.Decide(loop.frameSeconds), kThumbX, kThumbY);
                loop.Step();
                ++raceFrames_;
                Record();
            } else {
                char line[160];
                std::snprintf(line, sizeof line, "level %d ended: %s, coins %d, purse %d, next level index %d",
                              level_, !lc || !lc->outcomeApplied() ? "timeout" : (lc->playerIsWin.value_or(false) ? "win" : "loss"),
                              int(CoinController::Coins), GameStats::Coins(), GameStats::CurrentLvl());
                trace.push_back(line);
                loop.SetPointer(false, kThumbX, kThumbY);
                loop.Step();
                phase_ = --levelsLeft_ > 0 ? Phase::Panel : Phase::Done;
                wait_ = kPanelFrames;
            }
            break;
        }
        case Phase::Panel:
            if (wait_-- > 0) {
                loop.Step();
            } else {
                const bool tapped = Tap("ContinueButton") || Tap("RetryButton");
                EXPECT_TRUE(tapped) << "an end panel with a button after level " << GameStats::LevelNumber();
                phase_ = tapped ? Phase::Loading : Phase::Done;
            }
            break;
        case Phase::Done:
            break;
        }
    }

    std::vector<std::string> trace;   // a line per race frame and one per level end

    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const RecordedEvent& e : analytics_.events) names.push_back(e.name);
        return names;
    }
    Stored Progress() const { return StoredValues(store_); }

private:
    enum class Phase { Loading, Menu, StartTap, Racing, Panel, Done };
    static constexpr int kMenuFrames = 36;          // 0.6 s at 1/60 s, as the runner waits
    static constexpr int kPanelFrames = 48;         // 0.8 s
    static constexpr int kMaxRaceFrames = 240 * 60;
    static constexpr int kMaxLoadingFrames = 5 * 60;
    static constexpr float kThumbX = 360, kThumbY = 760;

    // The level scene is up and its controller, a new one, shows the menu.
    bool LevelUp() {
        LevelController* lc = LevelController::Self();
        return !session_->runtime.scene.LoadPending() && lc && !lc->gameOver && lc->MenuPanel &&
               lc->MenuPanel->activeSelf() && !(LevelController::_self.get().id == lastLevel_);
    }
    // Pointer down on the middle of an active UI object now (this frame), up after it.
    bool Tap(const char* name) {
        GameObject* obj = session_->runtime.scene.FindObjectByName(name);
        RectTransform* rect = obj ? obj->GetComponent<RectTransform>() : nullptr;
        if (!rect) return false;
        const Rect r = rect->ScreenRect();
        session_->loop.Tap(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
        session_->loop.Step();
        return true;
    }
    void Record() {
        char line[200];
        const PlayerController* racers[2] = {nullptr, nullptr};
        for (size_t i = 0; i < 2 && i < LevelController::PlayerControllers.size(); ++i)
            racers[i] = LevelController::PlayerControllers[i].Get();
        auto x = [](const PlayerController* p) {
            return p && p->Player ? double(p->Player->transform.position().x) : -1.0;
        };
        std::snprintf(line, sizeof line, "level %d frame %d: x %.9g and %.9g, coins %d", level_, raceFrames_, x(racers[0]),
                      x(racers[1]), int(CoinController::Coins));
        trace.push_back(line);
    }

    KeyValueStore store_;   // in memory; outlives the session, which writes to it until it ends
    RecordingAnalytics analytics_;
    SurferBot bot_;
    std::unique_ptr<GameSession> session_;
    Phase phase_ = Phase::Loading;
    int wait_ = 0, raceFrames_ = 0, loadingFrames_ = 0, startTaps_ = 0, levelsLeft_, level_ = 0;
    ObjectId lastLevel_;
};

struct Played {
    std::vector<std::string> trace, events;
    Stored progress;
};

Played Take(SteppedGame& g) { return {g.trace, g.Events(), g.Progress()}; }

void ExpectSamePlay(const Played& got, const Played& alone, const std::string& what) {
    ASSERT_FALSE(alone.trace.empty());
    size_t i = 0;
    while (i < got.trace.size() && i < alone.trace.size() && got.trace[i] == alone.trace[i]) ++i;
    EXPECT_EQ(i, alone.trace.size()) << what << ": first difference at line " << i << ":\n  "
                                     << (i < got.trace.size() ? got.trace[i] : "(ended)") << "\n  alone: "
                                     << (i < alone.trace.size() ? alone.trace[i] : "(ended)");
    EXPECT_EQ(got.trace.size(), alone.trace.size()) << what;
    EXPECT_EQ(got.events, alone.events) << what << ": the analytics events";
    EXPECT_EQ(got.progress, alone.progress) << what << ": the stored progress";
}

Played PlayAlone(uint64_t seed, int levels) {
    SteppedGame g(seed, levels);
    while (!g.Done()) g.Frame();
    return Take(g);
}

TEST(GamesInOneProcess, AGameStartsFromTheStateItWasBuiltUnderAndNeverWritesItBack) {
    EngineContext::MakeCurrent(nullptr);
    KeyValueStore store;
    store.SetInt("Level", 4);
    Store::Use(&store);
    LevelController::WatchInterseitial = true;
    int outsideCounts = 0;
    const Subscription sub = LevelController::OnLevelStartedHandler.Add([&] { ++outsideCounts; });
    {
        GameSession session;
        EXPECT_TRUE(LevelController::WatchInterseitial) << "a flag set before the game was built";
        EXPECT_EQ(GameStats::CurrentLvl(), 4) << "the store in use before the game was built";
        EXPECT_TRUE(LevelController::OnLevelStartedHandler.Empty()) << "a subscription outside the game";
        ASSERT_TRUE(session.WaitForLevel());
        LevelController::isFirstStart = false;
        GameStats::SetCoins(30);
    }
    EXPECT_EQ(&EngineContext::Current(), &EngineContext::ProcessDefault());
    EXPECT_TRUE(LevelController::isFirstStart) << "the game's own flag stayed in the game";
    EXPECT_FALSE(LevelController::_self) << "the game's controller reference stayed in the game";
    EXPECT_EQ(store.GetInt("Coins"), 30) << "the game wrote its progress to the store it was given";
    LevelController::OnLevelStartedHandler.Raise();
    EXPECT_EQ(outsideCounts, 1);
    LevelController::OnLevelStartedHandler.Remove(sub);
    LevelController::ResetForTests();
    GameStats::ResetForTests();
    Store::Use(nullptr);
}

constexpr int kLevels = 3;   // two level ends with their reloads, and a third level

TEST(GamesInOneProcess, TwoGamesSteppedSideBySideEachPlayAsAlone) {
    struct Case { uint64_t a, b; };
    for (const Case c : {Case{2, 5}, Case{7, 7}}) {
        SCOPED_TRACE("seeds " + std::to_string(c.a) + " and " + std::to_string(c.b));
        const Played aloneA = PlayAlone(c.a, kLevels), aloneB = PlayAlone(c.b, kLevels);
        ASSERT_EQ(std::count_if(aloneA.trace.begin(), aloneA.trace.end(),
                                [](const std::string& l) { return l.find("ended") != std::string::npos; }),
                  kLevels);
        SteppedGame a(c.a, kLevels), b(c.b, kLevels);
        while (!a.Done() || !b.Done()) {
            a.Frame();
            b.Frame();
        }
        ExpectSamePlay(Take(a), aloneA, "game A side by side");
        ExpectSamePlay(Take(b), aloneB, "game B side by side");
    }
}

TEST(GamesInOneProcess, TheSameSeedPlayedAgainGivesTheRaceOfAFreshProcess) {
    for (const uint64_t seed : {1, 4}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ScratchDir dir("same-seed");
        ChildOptions child;
        child.args = {"--headless", "--levels", std::to_string(kLevels), "--seed", std::to_string(seed),
                      "--data", (dir.path / "data").string()};
        child.stdoutFile = dir.path / "out";
        const ChildExit exit = RunToEnd(child);
        ASSERT_TRUE(exit.exited && exit.code == 0);
        const std::vector<std::string> fresh = RunLines(ReadText(child.stdoutFile));
        ASSERT_EQ(fresh.size(), size_t(kLevels) + 1);

        Stored progress[2];
        for (int run = 0; run < 2; ++run) {
            KeyValueStore store;   // a fresh store each time, as the fresh process has
            Store::Use(&store);
            std::ostringstream out;
            RunHeadless({.levels = kLevels, .seed = seed}, out);
            Store::Use(nullptr);
            EXPECT_EQ(RunLines(out.str()), fresh) << "run " << run + 1 << " in this process";
            progress[run] = StoredValues(store);
        }
        EXPECT_EQ(progress[0], StoredValues(dir.path / "data" / "progress.store"));
        EXPECT_EQ(progress[1], progress[0]);
    }
}

}  // namespace
}  // namespace swell::test
