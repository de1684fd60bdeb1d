/*
 * Drives a level from scene creation to its outcome and reload. OnUpdate steers the registered
 * racers and watches for the first crossing, which sets playerIsWin and gameOver and schedules
 * ApplyOutcome. That runs Win or Lose once, and both settle coins and scene clean-up through
 * OnLevelEnds. The racer registry and the advertisement flags outlive the scene, so each new
 * controller clears or consumes what the previous level left in them.
 */
#include "race/LevelController.h"

#include <initializer_list>

#include <string>

#include "monetization/AdNetworkManager.h"
#include "monetization/TelemetryManager.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/math/SaturatingInt.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "race/CoinController.h"
#include "race/GameManager.h"
#include "race/GameStats.h"
#include "racers/AiController.h"
#include "racers/CameraController.h"
#include "racers/HumanController.h"
#include "racers/InputController.h"
#include "racers/PlayerController.h"

namespace swell {

namespace {

void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetActive(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

// Events are dropped without a telemetry manager, so callers need no check of their own.
void Report(std::string_view name, std::initializer_list<EventValue> values) {
    if (TelemetryManager* t = TelemetryManager::instance.Get()) t->SendEvent(name, false, values);
}

// The level scene is reloaded in place, by the build index of the scene loaded now.
void ReloadLevelScene() { SceneManager::LoadScene(SceneManager::ActiveSceneBuildIndex()); }

}  // namespace

void LevelController::AddPlayerController(PlayerController* racer) { RacerRegistry::Add(racer); }

void LevelController::ResetForTests() {
    _self.Reset();
    RacerRegistry::level.Reset();
    GameStarted = false;
    WatchInterseitial = false;
    isFirstStart = true;
    watchRewarded = false;
    PlayerControllers.clear();
}

PlayerController* LevelController::GetOther(const PlayerController* ctr) const { return RacerRegistry::Other(ctr); }

void LevelController::OnCreate() {
    _self = this;
    RacerRegistry::level = this;
    const int n = GameStats::LevelNumber();
    SetText(LevelText, "Level " + std::to_string(n));
    if (Finish && LevelGeneration) {
        const float a = Random::Range(LevelGeneration->minDisLevel, LevelGeneration->maxDisLevel);
        // The extra grows with the last digit of the level number. With the config's default
        // values, level 23 gives a base of 3300 to 3900 plus 3 times 0 to 50, so x lies between
        // 3300 and 4050; level 20 gets no extra.
        const float b = Random::Range(0.0f, LevelGeneration->addDistancePer10Level);
        Vector3 p = Finish->position();
        p.x = a + b * float(n % 10);
        Finish->SetPosition(p);
    }
    // The registry outlives the scene, so racers of the previous level must go before the new ones
    // register on their first frame.
    PlayerControllers.clear();
    PlayerControllers.reserve(8);
    SetActive(MenuPanel, true);
    GameStarted = false;
    // Progress is measured from here, so it has to be read before the player moves.
    _startX = Player ? Player->position().x : 0.0f;
}

void LevelController::OnStart() {
    StartRoutine(SendEvents());
    // GetReward raised this flag before the reload; clearing it here skips the interstitial for
    // one load only.
    if (watchRewarded) {
        watchRewarded = false;
    } else if (WatchInterseitial) {
        if (AdNetworkManager* ads = AdNetworkManager::instance.Get())
            if (Interstitial* inter = ads->Interstitial.Get()) inter->Show();
    }
    // Set after the check above, so the first scene still sees false and later ones see true.
    WatchInterseitial = true;
    Application::SetVSyncCount(0);
    Application::SetTargetFrameRate(60);
    const int n = GameStats::LevelNumber();
    SetText(progressTxtLvl, std::to_string(n));
    SetText(progressTxtLvlNext, std::to_string(SaturatingAdd(n, 1)));
}

Routine LevelController::SendEvents() {
    co_await WaitSeconds{3};
    // The stored value reads the other way round from its key: 0 or missing means "session_first"
    // has not been sent yet, 1 means it has.
    if (Store::GetInt("IsFirstSession", 0) == 0) {
        Store::SetInt("IsFirstSession", 1);
        Report("session_first", {});
    }
    if (isFirstStart) {
        isFirstStart = false;
        Report("session_start", {});
    }
}

void LevelController::StartLevel() {
    // Without an analytics registry the level still starts.
    Report("level_started", {GameStats::LevelNumber()});
    SetActive(MenuPanel, false);
    GameStarted = true;
    SetActive(progressBarObj, true);
    SetActive(butStart, false);
    // Handlers already see GameStarted as true, but the racers get their wear-off counters only
    // after them.
    OnLevelStartedHandler.Raise();
    // Both counters go to all racers registered by now, rivals included; one that registers later
    // does not receive them.
    const int minusJump = NonNegative(Store::GetInt("MinusBonusJump", 0));
    const int minusSpeed = NonNegative(Store::GetInt("MinusBonusSpeed", 0));
    for (const Ref<PlayerController>& r : PlayerControllers)
        if (PlayerController* p = r.Get()) {
            p->nonVisualBonusJump = minusJump;
            p->nonVisualBonusSpeed = minusSpeed;
        }
}

void LevelController::OnUpdate() {
    const float dt = Time::DeltaTime();
    Transform* finish = Finish.Get();
    // Looked up once: each use of the registry's name finds the running game's state again.
    const std::vector<Ref<PlayerController>>& racers = PlayerControllers.get();
    // Index and size are read afresh on each pass, so the loop copes with the registry growing or
    // being cleared during a call.
    for (size_t i = 0; i < racers.size(); ++i) {
        PlayerController* racer = racers[i].Get();
        if (!racer) continue;
        racer->Control(dt);
        GameObject* own = racer->Player.Get();
        // After gameOver the racers are still steered, but no later crossing can change the
        // winner. If two cross in the same frame, the one registered first wins.
        if (!own || !finish || gameOver) continue;
        if (own->transform.position().x > finish->position().x) {
            // Both fields must be set before the calls below: EndGame returns at once without
            // gameOver, and InvokeEndGameState without playerIsWin.
            playerIsWin = &own->transform == Player.Get();
            gameOver = true;
            OnFinishCrossedHandler.Raise(*playerIsWin);
            EndGame();
            InvokeEndGameState(10);
        }
    }
    Transform* player = Player.Get();
    if (!player || !finish) return;
    const float playerX = player->position().x;
    const float finishX = finish->position().x;
    if (playerX > finishX) {
        SetActive(EffectsForFinish, true);
    } else {
        // With the start at 0 and the finish at 3600, a player at 900 gives 1 - 2700 / 3600 =
        // 0.25. Past the finish this is skipped and the last value stays.
        _progress = 1 - (finishX - playerX) / (finishX - _startX);
    }
    if (Image* bar = ProgressBar.Get()) bar->fillAmount = _progress;
    if (Scrollbar* s = scrollbarProgress.Get()) s->value = _progress;
}

void LevelController::EndGame() {
    if (!gameOver) return;
    // The same delta goes to every racer: -100 when the player won, 100 when the player lost.
    const float delta = playerIsWin.value_or(false) ? -100.0f : 100.0f;
    for (const Ref<PlayerController>& r : PlayerControllers)
        if (PlayerController* p = r.Get()) p->ChangeEndDelta(delta);
    Transform* player = Player.Get();
    PlayerController* own = player ? player->gameObject().GetComponent<PlayerController>() : nullptr;
    if (!own) return;
    // The racer whose Crown is hidden is reached through the player's tar after a win and through
    // target after a loss.
    Transform* other = playerIsWin.value_or(false) ? own->tar.Get() : own->target.Get();
    if (!other) return;
    if (PlayerController* rival = other->gameObject().GetComponent<PlayerController>())
        SetActive(rival->Crown, false);
}

void LevelController::InvokeEndGameState(float secondsDelay) {
    if (!playerIsWin) return;
    StartRoutine(Invoke([this] { ApplyOutcome(); }, secondsDelay));
}

// The action is taken by value so that the coroutine owns it during the wait; a reference would
// dangle once the caller's temporary is gone.
Routine LevelController::Invoke(std::function<void()> action, float delaySeconds) {
    co_await WaitSeconds{delaySeconds};
    if (action) action();
}

void LevelController::InvokeEndGameInstantly() {
    if (!playerIsWin) return;
    // Cancels the delayed outcome, and the session events too if they are still waiting.
    StopAllRoutines();
    ApplyOutcome();
}

void LevelController::ApplyOutcome() {
    // Once per level: the beach may come after the 10-second outcome was already applied.
    if (outcomeApplied_ || !playerIsWin) return;
    // Set before Win or Lose runs, so a nested call from anything they trigger returns at once.
    outcomeApplied_ = true;
    if (*playerIsWin) Win();
    else Lose();
    OnOutcomeHandler.Raise(*playerIsWin);
}

void LevelController::DisableControlOnEndGame() {
    if (!gameOver) return;
    for (const Ref<PlayerController>& r : PlayerControllers) {
        PlayerController* p = r.Get();
        if (!p) continue;
        // For a computer racer this alone makes AiController::Control descend on every later call.
        p->endLevel = true;
        GameObject* own = p->Player.Get();
        if (!own) continue;
        // The player's racer is told apart by the address of its node, not by its type.
        if (&own->transform == Player.Get()) {
            if (auto* human = own->GetComponent<HumanController>())
                if (InputController* input = human->InputController.Get()) {
                    input->gameOver = true;
                    input->Tap = false;
                }
            p->_characterWishSpeed = 0;
        } else if (auto* ai = own->GetComponent<AiController>()) {
            ai->_actionTime = 100;
            ai->_downWave = true;
        }
    }
}

void LevelController::Win() {
    // Advancing first lets OnLevelEnds report the new value: stored index 4 becomes 5, the same
    // number "level_started" sent.
    GameStats::SetCurrentLvl(GameStats::LevelNumber());
    OnLevelEnds();
    SetActive(WinPanel, true);
    // One more won level wears one more bought level off, never more than were bought.
    const int speed = NonNegative(Store::GetInt("SpeedLevel", 0));
    const int minusSpeed = NonNegative(Store::GetInt("MinusBonusSpeed", 0));
    // With 3 levels bought and 2 worn off, the counter becomes 3 and then stays until another
    // level is bought. StartLevel reads it for the next level.
    if (speed > minusSpeed) Store::SetInt("MinusBonusSpeed", minusSpeed + 1);
    const int jump = NonNegative(Store::GetInt("JumpLevel", 0));
    const int minusJump = NonNegative(Store::GetInt("MinusBonusJump", 0));
    if (jump > minusJump) Store::SetInt("MinusBonusJump", minusJump + 1);
}

void LevelController::Lose() {
    OnLevelEnds();
    SetActive(LosePanel, true);
}

// Relies on the once-only guard in ApplyOutcome, since a second run would credit the coins again.
void LevelController::OnLevelEnds() {
    upgradePaidByAd = false;
    if (swell::CameraController* cam = CameraController.Get()) Destroy(*cam);
    if (GameObject* cleaner = Cleaner.Get()) Destroy(*cleaner);
    _progress = 1;
    Report(playerIsWin.value_or(false) ? "level_completed" : "level_failed", {GameStats::CurrentLvl()});
    // The count is left standing after the credit, because GetRewarded multiplies it later: 30
    // coins add 30 here and 120 more with the reward, 150 in all.
    GameStats::AddCoins(CoinController::Coins);
    const std::string coins = std::to_string(CoinController::Coins);
    SetText(LowCoinsButton, coins);
    SetText(CoinsToLose, coins);
}

void LevelController::GetReward() {
    // Raised before the advertisement is looked up, so the request alone suppresses the next
    // interstitial, even if nothing can be shown.
    watchRewarded = true;
    AdNetworkManager* ads = AdNetworkManager::instance.Get();
    Rewarded* rewarded = ads ? ads->Rewarded.Get() : nullptr;
    if (!rewarded) return;
    // The callback holds a Ref instead of this, so a payout arriving after the controller is gone
    // does nothing.
    Ref<LevelController> self(this);
    rewarded->Show("get_x5", [self] {
        LevelController* lc = self.Get();
        if (!lc || lc->flag) return;
        GameManager::Getx5 = true;
        PlayerControllers.clear();
        ReloadLevelScene();
        // Must run before the new scene's CoinController has its first frame, which sets the count
        // back to 0.
        GameManager::GetRewarded();
        lc->flag = true;
    });
}

// Does not raise watchRewarded, so a plain restart leaves the interstitial due on the next first
// frame.
void LevelController::RestartLevel() {
    PlayerControllers.clear();
    ReloadLevelScene();
}

}  // namespace swell
