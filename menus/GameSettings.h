// The player's settings: sound effects, music and vibration, each on or off. Kept in the
// store under their own keys ("SoundEffectsOn", "MusicOn", "VibrationOn", 1 on, 0 off) and
// saved at once when changed. Anything else stored there (a torn write, an old build's
// value) reads as the default, on. OnChanged tells listeners (the sound) after each change
// and after Load.
#pragma once
#include <string_view>

#include "platform/core/ContextValue.h"
#include "platform/core/Event.h"

namespace swell {

enum class Setting { SoundEffects, Music, Vibration, Count };

class GameSettings {
public:
    static constexpr std::string_view kKeys[] = {"SoundEffectsOn", "MusicOn", "VibrationOn"};

    // Reads every setting from the store (at start and after the store changes).
    static void Load();
    static bool IsOn(Setting s) { return on_[int(s)]; }
    static void Set(Setting s, bool on);
    static void Toggle(Setting s) { Set(s, !IsOn(s)); }

    // Kept per running game (platform/core/ContextValue.h); the names read like statics.
    struct PerGame {
        Event<> OnChanged;
        bool on_[int(Setting::Count)] = {true, true, true};
    };
    static constexpr ContextValue<&PerGame::OnChanged> OnChanged{};
    static void ResetForTests();

private:
    static constexpr ContextValue<&PerGame::on_> on_{};
};

}  // namespace swell
