// Runs one level, from the creation of the level scene to its reload:
// - creation: the level text, the finish placed at a random x for the level number, the
//   racer registry cleared, the menu shown;
// - first frame: the interstitial rule (none on the first scene of the game or after a
//   rewarded ad was asked for), 60 fps without vsync, the session events 3 s later;
// - start tap: "level_started", menu hidden, progress bar shown, wear-off counters handed on;
// - each frame: every registered racer steered (`Control`), the first racer strictly past
//   the finish fixes the outcome, which follows 10 s later (or at once from the beach);
// - outcome: level advanced on a win, coins credited, "level_completed"/"level_failed",
//   camera follow and cleaner removed, win or lose panel shown.
// The outcome is applied at most once per level. State that outlives a level lives in the
// statics, since the scene and everything in it is recreated for every level; they read like
// statics but each running game has its own (PerGame, platform/core/ContextValue.h).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "content/LevelGenerationConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "racers/RacerRegistry.h"

namespace swell {

class PlayerController;
class CameraController;
class Image;
class Scrollbar;
class Text;

class LevelController final : public Behaviour<LevelController> {
public:
    // --- state of the running game, across its levels ---
    struct PerGame {
        Ref<LevelController> _self;
        bool WatchInterseitial = false;  // show an interstitial on the next first frame
        bool isFirstStart = true;        // "session_start" not yet sent by this game
        bool watchRewarded = false;      // a rewarded ad was asked for since the last load
        bool upgradePaidByAd = false;
        Event<> OnLevelStartedHandler;
        Event<bool> OnFinishCrossedHandler;
        Event<bool> OnOutcomeHandler;
    };
    static constexpr ContextValue<&PerGame::_self> _self{};
    static constexpr auto& GameStarted = RacerRegistry::started;   // from the start tap until the next scene
    static constexpr ContextValue<&PerGame::WatchInterseitial> WatchInterseitial{};
    static constexpr ContextValue<&PerGame::isFirstStart> isFirstStart{};
    static constexpr ContextValue<&PerGame::watchRewarded> watchRewarded{};
    // An upgrade was paid by an ad since the last level end: the shop (menus/) reads it as its
    // `watchRewarded`, the level end clears it.
    static constexpr ContextValue<&PerGame::upgradePaidByAd> upgradePaidByAd{};
    // The racer registry in registration order; racers add themselves on their first frame
    // (racers/RacerRegistry.h, so they need not know this controller).
    static constexpr auto& PlayerControllers = RacerRegistry::racers;

    // Level events: the start tap, the first racer past the finish (true: the player), and
    // the outcome applied (true: a win).
    static constexpr ContextValue<&PerGame::OnLevelStartedHandler> OnLevelStartedHandler{};
    static constexpr ContextValue<&PerGame::OnFinishCrossedHandler> OnFinishCrossedHandler{};
    static constexpr ContextValue<&PerGame::OnOutcomeHandler> OnOutcomeHandler{};

    static LevelController* Self() { return _self.Get(); }
    static void AddPlayerController(PlayerController* racer);
    // Restores the start values of the statics above (in the current context).
    static void ResetForTests();

    // --- authoring data ---
    Ref<Transform> Finish;                 // a racer is past the finish when its x is greater
    Ref<Transform> Player;                 // node of the player's racer object
    std::shared_ptr<const LevelGenerationConfig> LevelGeneration;
    Ref<swell::CameraController> CameraController;  // destroyed at the level end
    Ref<GameObject> Cleaner;               // destroyed at the level end
    Ref<GameObject> progressBarObj;
    Ref<Image> ProgressBar;
    Ref<Scrollbar> scrollbarProgress;
    Ref<GameObject> butStart;
    Ref<GameObject> WinPanel;
    Ref<GameObject> LosePanel;
    Ref<GameObject> MenuPanel;
    Ref<Text> LevelText;
    Ref<Text> LowCoinsButton;
    Ref<Text> CoinsToLose;
    Ref<Text> progressTxtLvl;
    Ref<Text> progressTxtLvlNext;
    Ref<GameObject> EffectsForFinish;

    // --- runtime ---
    bool gameOver = false;
    float _startX = 0;
    float _progress = 0;
    bool flag = false;                     // the five-times reward has been applied
    std::optional<bool> playerIsWin;

    // The first registered racer that is not `ctr`; nullptr when there is none.
    PlayerController* GetOther(const PlayerController* ctr) const;
    void StartLevel();
    void EndGame();
    void InvokeEndGameState(float secondsDelay);
    void InvokeEndGameInstantly();
    void DisableControlOnEndGame();
    void GetReward();
    void RestartLevel();

    // True once Win or Lose has run in this level.
    bool outcomeApplied() const { return outcomeApplied_; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Win();
    void Lose();
    void OnLevelEnds();
    void ApplyOutcome();
    Routine SendEvents();
    Routine Invoke(std::function<void()> action, float delaySeconds);

    bool outcomeApplied_ = false;
};

}  // namespace swell
