// The game's sound: what plays for each thing that happens, the wave loop, the music of each
// screen, and the player's sound settings. One process-wide instance; the level scene's
// feedback component tells it what happens (scene/SoundFeedback.h), the engine plays it.
// - Clips are made when the config is given (Load) and again only when the audio engine in
//   use changes; playing allocates nothing. With MakeClipsOverFrames (the web page, whose
//   audio cannot start before the first tap) they are made a step per Update instead (a
//   sound, or a bar of music): the menu's music first, then the tap, the other sounds and
//   the race's music. A sound asked for before its clip is made is not played; a screen's
//   music starts once its loop is made.
// - Coins along one arc climb in pitch, one step per coin; a gap longer than the config's
//   starts again at the bottom.
// - The wave loop plays while the wave rises, its pitch and level following the height; the
//   whoosh of a release follows the descent speed while it plays.
// - Effects and music can be switched off apart (the settings); while an ad shows, music is
//   ducked and everything pauses.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio/AudioEngine.h"
#include "sound/Cue.h"
#include "sound/MusicComposer.h"
#include "sound/SoundConfig.h"

namespace swell {

enum class MusicScreen { None, Menu, Race };

class GameSound {
public:
    static GameSound& Get();

    // Takes the levels (from sounds.json); the clips are made in the engine in use (once per
    // engine: the levels do not change the samples).
    void Load(const SoundConfig& config);
    // Set before Load: clips are made over the following Updates (see above).
    void MakeClipsOverFrames(bool on) { overFrames_ = on; }
    // Whether clips of the engine in use are still to be made.
    bool clipsPending() const { return loaded_ && nextClip_ < kClipSteps; }
    bool loaded() const { return loaded_; }
    const SoundConfig& config() const { return config_; }

    VoiceHandle Play(Cue cue, float gainScale = 1, float pitchScale = 1);
    void CoinPicked();
    // Each frame while playing: whether the wave rises and its height 0..1.
    void SetWave(bool rising, float height01);
    // The wave was let go from `height01`; the whoosh follows `SetDescent` after.
    void Release(float height01);
    void SetDescent(float speed01);

    void SetScreen(MusicScreen screen);
    void SetAdShowing(bool showing);
    void SetEnabled(bool effects, bool music);
    bool effectsOn() const { return effectsOn_; }
    bool musicOn() const { return musicOn_; }

    // Once per frame with the unscaled frame time (moves the engine's fades and time on).
    void Update(double seconds);

    // The clip made for a cue or track (tests read their samples' length).
    AudioClip Clip(Cue cue) const { return clips_[size_t(cue)]; }
    AudioClip Clip(Track track) const { return tracks_[size_t(track)]; }
    int CoinStep() const { return coinStep_; }

private:
    static constexpr size_t kClipSteps = size_t(Cue::Count) + size_t(Track::Count);
    void EnsureClips();
    // One step of making the clips in order (MakeClipsOverFrames); the order, then each clip.
    void MakeClipStep();

    SoundConfig config_;
    bool loaded_ = false;
    uint64_t engineSerial_ = 0;
    bool overFrames_ = false;
    size_t nextClip_ = kClipSteps;   // the next clip of the making order; kClipSteps: all made
    bool freshClips_ = false;        // the making has not had its first Update yet
    std::unique_ptr<TrackComposer> composing_;   // the music loop being made a bar at a time
    std::array<AudioClip, size_t(Cue::Count)> clips_{};
    std::array<AudioClip, size_t(Track::Count)> tracks_{};
    MusicScreen screen_ = MusicScreen::None;
    bool effectsOn_ = true, musicOn_ = true, adShowing_ = false;
    VoiceHandle wave_, whoosh_;
    float waveGain_ = 0;        // the loop's own fade, 0..1
    float waveHeight_ = 0;
    bool waveRising_ = false;
    int coinStep_ = 0;
    double sinceCoin_ = 1e9;    // seconds since the last coin
};

}  // namespace swell
