// The page test's window on the sound, settings and vibration (tests/web/sound.test.mjs),
// next to WebMain's swell_* exports.
#include <emscripten.h>

#include "menus/GameSettings.h"
#include "platform/core/GameObject.h"
#include "racers/Character.h"
#include "platform/core/Transform.h"
#include "race/LevelController.h"

extern "C" {

// 1 when the page's audio context runs (browsers hold it suspended until a gesture).
EMSCRIPTEN_KEEPALIVE int swell_audio_running() {
    // clang-format off
    return EM_ASM_INT({
        for (var id in AL.contexts) {
            var ctx = AL.contexts[id];
            if (ctx && ctx.audioCtx && ctx.audioCtx.state === 'running') return 1;
        }
        return 0;
    });
    // clang-format on
}

// 1 when setting `i` (0 sound effects, 1 music, 2 vibration) is on.
EMSCRIPTEN_KEEPALIVE int swell_setting(int i) {
    if (i < 0 || i >= int(swell::Setting::Count)) return -1;
    return swell::GameSettings::IsOn(swell::Setting(i)) ? 1 : 0;
}

// The player's racer hits an obstacle as far as everything listening is concerned (sound,
// vibration): a hit on cue, which a real race gives only at random.
EMSCRIPTEN_KEEPALIVE int swell_signal_player_hit() {
    swell::LevelController* lc = swell::LevelController::Self();
    swell::Transform* player = lc ? lc->Player.Get() : nullptr;
    if (!player) return 0;
    swell::Character::OnObstacleHitHandler.Raise(player->gameObject());
    return 1;
}

}  // extern "C"
