// The engine's sound: clips made at load, voices with gain and pitch from a fixed pool, one
// looping music stream with cross-fades and ducking, three buses (master, effects, music) and
// a pause of everything.
// - Nothing here allocates or blocks after the clips are made: voices are slots of a fixed
//   pool; when every slot plays, the oldest one-shot is stolen (the oldest loop when only
//   loops play), so a burst of coins never goes silent and never grows the pool.
// - A voice is referred to by a handle with a generation: a stolen or ended voice turns the
//   handle stale and calls on it do nothing.
// - Pause has holders (bits): audio stays paused while any holder holds it, so a pause menu,
//   a lost focus and a full-screen ad can overlap in any order.
// - Update(seconds) once per frame with the unscaled frame time moves fades on and lets the
//   backend advance (a loopback backend renders that many samples then).
// - Without a device (none, or it failed) the engine runs on the null backend: the failure
//   is logged once where the backend is opened, and everything else works silently.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/AudioBackend.h"
#include "platform/core/ContextValue.h"

namespace swell {

struct AudioClip {
    int buffer = 0;        // backend buffer id; 0: none (playing it does nothing)
    float seconds = 0;     // length at pitch 1
    explicit operator bool() const { return buffer > 0; }
};

enum class AudioBus { Effects, Music };

struct VoiceHandle {
    uint16_t slot = 0;
    uint16_t generation = 0;   // 0: none
    explicit operator bool() const { return generation != 0; }
};

struct VoiceDef {
    float gain = 1;     // linear, 0..1 (before the buses)
    float pitch = 1;    // playback rate, 1 = as made
    bool loop = false;
};

// Bits of who holds the pause.
enum AudioPauseHolder : uint32_t { kPauseByGame = 1, kPauseByFocus = 2, kPauseByAd = 4 };

class AudioEngine {
public:
    static constexpr int kSampleRate = 44100;   // the rate clips are made at
    static constexpr int kMaxVoices = 24;       // effect voices; music has two of its own

    // Takes the backend; null means the null backend.
    explicit AudioEngine(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Load time only: copies mono samples in -1..1 (clipped) into a device buffer.
    AudioClip CreateClip(std::span<const float> samples, int sampleRate = kSampleRate);

    VoiceHandle Play(AudioClip clip, const VoiceDef& def = {});
    void SetVoice(VoiceHandle v, float gain, float pitch);
    void Stop(VoiceHandle v);
    bool IsPlaying(VoiceHandle v) const;

    // Cross-fades from the playing track to `clip` (looping) over `fadeSeconds`; the same
    // track again keeps playing. An empty clip fades the music out.
    void PlayMusic(AudioClip clip, float fadeSeconds);
    AudioClip Music() const { return music_[current_].clip; }
    // Music gain factor 0..1 reached over `fadeSeconds` (1: not ducked).
    void DuckMusic(float gain01, float fadeSeconds);

    void SetBusGain(AudioBus bus, float gain01);
    float BusGain(AudioBus bus) const { return bus == AudioBus::Music ? musicBus_ : effectsBus_; }
    void SetMasterGain(float gain01);

    void SetPaused(uint32_t holder, bool paused);
    bool IsPaused() const { return pauseHolders_ != 0; }

    void Update(double seconds);

    int ActiveVoices() const;
    AudioBackend& backend() { return *backend_; }
    // Never the same for two engines of the process: clip caches key on it.
    uint64_t serial() const { return serial_; }

private:
    struct Voice {
        uint16_t generation = 0;
        bool active = false, loop = false;
        float gain = 1, pitch = 1;
        uint64_t startOrder = 0;
    };
    struct Track {
        AudioClip clip;
        float fade = 0;         // 0..1, this track's share of the cross-fade
        float fadeTarget = 0;
        float fadeRate = 0;     // per second
        bool playing = false;
    };
    int StealSlot() const;
    void ApplyVoice(int slot);
    void ApplyMusic(int track);
    void StopTrack(int track);
    Voice* Resolve(VoiceHandle v);
    const Voice* Resolve(VoiceHandle v) const;

    std::unique_ptr<AudioBackend> backend_;
    int voiceCount_ = 0;   // effect voices: backend sources minus the two music sources
    std::array<Voice, kMaxVoices> voices_{};
    std::array<Track, 2> music_{};
    int current_ = 0;      // the track that is fading in or playing
    float duck_ = 1, duckTarget_ = 1, duckRate_ = 0;
    float master_ = 1, effectsBus_ = 1, musicBus_ = 1;
    uint32_t pauseHolders_ = 0;
    uint64_t order_ = 0;
    uint64_t serial_ = 0;
};

// The running game's audio engine, set by the app (a silent one otherwise). Kept in the
// game's engine context: a runtime built under an engine plays through it, and a game
// without one gets a silent stand-in of its own.
class Audio {
public:
    static AudioEngine& Get();
    static void Use(AudioEngine* engine) { ContextState<PerGame>().current = engine; }

    static bool IsUsing(const AudioEngine* engine) { return ContextState<PerGame>().current == engine; }
    // Whether the app set an engine; without one, Get() is a silent stand-in.
    static bool InUse() { return ContextState<PerGame>().current != nullptr; }

    struct PerGame {
        AudioEngine* current = nullptr;   // not owned
        std::unique_ptr<AudioEngine> silent;   // made on first use; a copy starts without one
        PerGame() = default;
        PerGame(const PerGame& other) : current(other.current) {}
        PerGame& operator=(const PerGame& other) {
            current = other.current;
            return *this;
        }
    };
};

}  // namespace swell
