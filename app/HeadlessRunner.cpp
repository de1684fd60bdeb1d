/*
 * Plays levels by stepping the session's fixed-time loop and tapping UI objects found by name. A
 * run waits for the level's menu, then alternates PlayLevel, from the start tap to the applied
 * outcome, with Continue, which leaves the end panel and waits for the next controller. The bot's
 * wish passes through an optional thumb filter to the loop's pointer, and each Step turns that
 * into a frame of play. The results become one text line per level and a closing summary.
 */
#include "app/HeadlessRunner.h"

#include "app/StopSignal.h"

#include <cstdio>
#include <ostream>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "race/CoinController.h"
#include "race/GameStats.h"
#include "race/LevelController.h"
#include "scene/LevelScene.h"
#include "scene/art/UiArt.h"

namespace swell {

namespace {

// Where the thumb rests while it holds the screen: the open middle of the view.
constexpr float kThumbX = 360, kThumbY = 760;
// A person looks at the menu and at the end panel for a moment before tapping.
constexpr float kMenuPauseSeconds = 0.6f;
constexpr float kPanelPauseSeconds = 0.8f;

}  // namespace

// loop is built from runtime, so runtime has to stay declared ahead of it in the class.
GameSession::GameSession(float frameSeconds) : loop(runtime, frameSeconds) {
    RegisterLevelScene(runtime.scene);
    RegisterUiArt(sprites);
    runtime.scene.LoadScene(kLevelSceneBuildIndex);
}

bool GameSession::WaitForLevel(float maxSeconds) {
    // A load runs at the start of a frame, so once it is no longer pending the new controller
    // has had its creation and first-frame calls.
    return loop.RunUntil(
        [this] {
            LevelController* lc = LevelController::Self();
            // The gameOver test keeps the controller of a level that just ended from passing for
            // the new one, and the active menu panel shows that play has not started yet.
            return !runtime.scene.LoadPending() && lc && !lc->gameOver && lc->MenuPanel && lc->MenuPanel->activeSelf();
        },
        maxSeconds);
}

bool GameSession::TapObject(const std::string& name) {
    GameObject* obj = runtime.scene.FindObjectByName(name);
    RectTransform* rect = obj ? obj->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    // The rectangle is copied before any frame runs, so nothing below touches rect after a step
    // that may change the scene.
    const Rect r = rect->ScreenRect();
    if (Input::IsHeld()) {   // a tap needs the thumb up first
        loop.SetPointer(false, kThumbX, kThumbY);
        loop.Step();
    }
    // A rectangle at x 100 with width 40 is tapped at x 120. The two steps that follow carry out
    // the press and the release, so a tap costs two frames, or three when the thumb was down.
    loop.Tap(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    loop.Step();   // pointer down
    loop.Step();   // pointer up (a click for buttons)
    return true;
}

bool GameSession::AcceptConsentIfAsked() {
    GameObject* popup = runtime.scene.FindObjectByName("ConsentPopup");
    // True needs both the pop-up and its button to be found; a pop-up without the button counts as
    // not answered.
    return popup && TapObject("AcceptButton");
}

LevelResult GameSession::PlayLevel(SurferBot& bot, float maxSeconds, const ThumbFilter& thumb,
                                   const std::function<void()>& onStart) {
    LevelResult result;
    result.level = GameStats::CurrentLvl() + 1;
    loop.RunFor(kMenuPauseSeconds);
    AcceptConsentIfAsked();
    // The early result keeps finished false, so FormatLevelLine prints it as a timeout.
    if (!TapObject("StartButton")) return result;
    Ref<LevelController> lc = LevelController::Self();
    bot.BeginLevel(runtime.scene);
    if (onStart) onStart();
    const double start = Time::Now();
    bool crossed = false;
    // The limit is measured on the Time::Now() clock from the start tap. Play goes on past
    // gameOver until the outcome is applied, so the end panel is what Continue meets.
    while (lc && !lc->outcomeApplied() && Time::Now() - start < maxSeconds && !StopRequested()) {
        const bool planned = bot.Decide(loop.frameSeconds);
        loop.SetPointer(thumb ? thumb(planned, loop.frameSeconds) : planned, kThumbX, kThumbY);
        loop.Step();
        // lc is tested again because the step may have removed the controller. crossed latches the
        // first frame with gameOver, and seconds stays 0 if that never comes.
        if (lc && lc->gameOver && !crossed) {
            crossed = true;
            result.seconds = float(Time::Now() - start);
        }
    }
    // The thumb is lifted for one frame so that a press held at the end does not carry over to the
    // end panel.
    loop.SetPointer(false, kThumbX, kThumbY);
    loop.Step();
    result.finished = lc && lc->outcomeApplied();
    result.won = result.finished && lc->playerIsWin.value_or(false);
    result.coins = CoinController::Coins;
    result.hits = bot.ObstaclesHit();
    result.purse = GameStats::Coins();
    return result;
}

bool GameSession::Continue() {
    loop.RunFor(kPanelPauseSeconds);
    // The old controller's id is kept so that the last line can tell a newly built level from the
    // same one still standing.
    const ObjectId before = LevelController::_self.get().id;
    // RetryButton is tried only when ContinueButton could not be tapped.
    const bool tapped = TapObject("ContinueButton") || TapObject("RetryButton");
    if (!tapped)   // gave up on a level that never ended
        if (LevelController* lc = LevelController::Self()) lc->RestartLevel();
    if (!WaitForLevel()) return false;
    return !(LevelController::_self.get().id == before);
}

std::string FormatLevelLine(const LevelResult& r) {
    char line[160];
    std::snprintf(line, sizeof line, "level %3d  %-7s %6.1f s  coins %3d  hits %2d  purse %5d", r.level,
                  !r.finished ? "timeout" : (r.won ? "win" : "loss"), double(r.seconds), r.coins, r.hits, r.purse);
    return line;
}

std::string FormatSummary(const std::vector<LevelResult>& results) {
    int wins = 0, losses = 0;
    double seconds = 0, coins = 0, hits = 0;
    for (const LevelResult& r : results) {
        // Each bool adds 0 or 1. A timeout is neither a win nor a loss, so a win, a loss and a
        // timeout give 3 levels, 1 win and 1 loss, while the means still divide by 3.
        wins += r.finished && r.won;
        losses += r.finished && !r.won;
        seconds += r.seconds;
        coins += r.coins;
        hits += r.hits;
    }
    // With no results the divisor is 1, so the means print as 0.0 instead of dividing by zero.
    const double n = results.empty() ? 1.0 : double(results.size());
    char line[200];
    std::snprintf(line, sizeof line,
                  "summary: %zu levels, %d wins, %d losses, mean %.1f s per level, %.1f coins and %.1f obstacle hits per level",
                  results.size(), wins, losses, seconds / n, coins / n, hits / n);
    return line;
}

std::vector<LevelResult> RunHeadless(const RunnerOptions& options, std::ostream& out) {
    // Seeding comes before the session is built, so random numbers drawn while the scene comes up
    // repeat with the seed too.
    Random::Seed(options.seed);
    SurferBot bot(options.seed);
    GameSession session(options.frameSeconds);
    std::vector<LevelResult> results;
    if (!session.WaitForLevel()) {
        out << "swell: the level scene did not come up\n";
        return results;
    }
    for (int i = 0; i < options.levels && !StopRequested(); ++i) {
        LevelResult result = session.PlayLevel(bot);
        if (StopRequested()) break;   // a level cut short by a stop signal is not a result
        results.push_back(result);
        out << FormatLevelLine(results.back()) << '\n' << std::flush;
        // Continue runs only between levels: three levels make two calls, and the last end panel
        // is left up.
        if (i + 1 < options.levels && !session.Continue()) {
            out << "swell: the next level did not come up\n";
            break;
        }
    }
    out << FormatSummary(results) << '\n' << std::flush;
    return results;
}

}  // namespace swell
