// The game without a window: the level scene and the frame loop at a fixed frame time, played
// by the seeded bot from the menu to the end panel, level after level. The `swell --headless`
// runner, the scene-level tests and the level benchmark all drive the game through this.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/SurferBot.h"
#include "platform/backend/Runtime.h"
#include "platform/backend/headless/HeadlessLoop.h"
#include "platform/ui/SpriteRegistry.h"

namespace swell {

struct LevelResult {
    int level = 0;          // the number shown to the player
    bool finished = false;  // the outcome was applied (false: gave up after the time limit)
    bool won = false;
    float seconds = 0;      // from the start tap until the first racer crossed the finish
    int coins = 0;          // coins collected in the level
    int hits = 0;           // obstacles the player hit
    int purse = 0;          // the purse after the level
};

class GameSession {
public:
    // Registers the level scene and the game's UI pictures and loads the scene; the first
    // Step builds it.
    explicit GameSession(float frameSeconds = 1.0f / 60.0f);

    Runtime runtime;
    HeadlessLoop loop;
    SpriteRegistry sprites;   // the game's UI pictures, for a front end that draws them

    // Steps until the level scene is up and its controller has had its first frame.
    bool WaitForLevel(float maxSeconds = 5);
    // Taps the centre of the active UI object `name`; false when there is none.
    bool TapObject(const std::string& name);
    // Where the consent pop-up shows, answers it as a player would (accept) so the menu below
    // takes taps; returns whether it had to.
    bool AcceptConsentIfAsked();
    // Between the bot's plan and the screen: given the bot's wish to hold and the frame time,
    // what the thumb does (a simulated player's reaction and slips). Empty: the bot's wish.
    using ThumbFilter = std::function<bool(bool planned, float dt)>;
    // From the menu to the end panel: waits a moment, taps start, plays with `bot`;
    // `onStart` runs once the level has started.
    LevelResult PlayLevel(SurferBot& bot, float maxSeconds = 240, const ThumbFilter& thumb = {},
                          const std::function<void()>& onStart = {});
    // On the end panel: taps continue (after a win) or retry and waits for the next level.
    bool Continue();
};

struct RunnerOptions {
    int levels = 5;
    uint64_t seed = 1;
    float frameSeconds = 1.0f / 60.0f;
};

std::string FormatLevelLine(const LevelResult& r);
std::string FormatSummary(const std::vector<LevelResult>& results);

// Plays `options.levels` levels, printing one line per level and a summary to `out`. The
// store and the analytics sink are the caller's (Store::Use, TelemetryManager::UseSdk).
// A stop signal (StopSignal.h) ends the run after the current frame, without a line for the
// level it cut short.
std::vector<LevelResult> RunHeadless(const RunnerOptions& options, std::ostream& out);

}  // namespace swell
