// Levels and pitch of the game's sounds, read from assets/sounds.json:
//   { "effectsVolume": 0..1, "musicVolume": 0..1, "musicFadeSeconds": s, "adDuck": 0..1,
//     "coinPitchStep": semitones per coin along an arc, "coinArcGapSeconds": s,
//     "cues": { "<cue name>": { "gain": 0..1, "pitch": 0.25..4 }, ... } }
// Cue names are those of sound/Cue.h; the music's level is musicVolume. A missing file or field
// keeps its default; a value of the wrong type or out of range is one error line naming it,
// and keeps its default too.
#pragma once
#include <array>
#include <string>

#include "sound/Cue.h"

namespace swell {

struct CueLevel {
    float gain = 0.6f;
    float pitch = 1.0f;
};

struct SoundConfig {
    float effectsVolume = 0.9f;
    float musicVolume = 0.5f;
    float musicFadeSeconds = 1.2f;
    float adDuck = 0.15f;               // music gain while an ad is being shown
    float coinPitchStep = 1.0f;         // semitones
    float coinArcGapSeconds = 0.45f;    // a longer gap between coins starts a new arc
    std::array<CueLevel, size_t(Cue::Count)> cues{};

    const CueLevel& Of(Cue c) const { return cues[size_t(c)]; }
};

SoundConfig ParseSoundConfig(const std::string& text, const std::string& origin);
SoundConfig LoadSoundConfig(const std::string& path);

}  // namespace swell
