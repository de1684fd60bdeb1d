#include "sound/GameSound.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "sound/MusicComposer.h"
#include "sound/SoundDesign.h"

namespace swell {

namespace {

constexpr float kWaveFadeInSeconds = 0.08f, kWaveFadeOutSeconds = 0.25f;
constexpr int kCoinStepsMax = 12;   // an octave: longer arcs stay at the top

// Samples are made once per process: every engine gets copies of the same ones.
const synth::Samples& CueSamples(Cue cue) {
    static std::array<synth::Samples, size_t(Cue::Count)> made;
    synth::Samples& s = made[size_t(cue)];
    if (s.empty()) s = MakeCue(cue);
    return s;
}

synth::Samples& TrackSlot(Track track) {
    static std::array<synth::Samples, size_t(Track::Count)> made;
    return made[size_t(track)];
}

const synth::Samples& TrackSamples(Track track) {
    synth::Samples& s = TrackSlot(track);
    if (s.empty()) s = ComposeTrack(track);
    return s;
}

// The order clips are made in over frames: what the menu plays and its first tap first.
struct ClipStep {
    bool track;
    size_t index;
};
constexpr std::array<ClipStep, size_t(Cue::Count) + size_t(Track::Count)> MakingOrder() {
    std::array<ClipStep, size_t(Cue::Count) + size_t(Track::Count)> order{};
    size_t n = 0;
    order[n++] = {true, size_t(Track::Menu)};
    order[n++] = {false, size_t(Cue::Tap)};
    for (size_t i = 0; i < size_t(Cue::Count); ++i)
        if (Cue(i) != Cue::Tap) order[n++] = {false, i};
    order[n++] = {true, size_t(Track::Race)};
    return order;
}
constexpr auto kMakingOrder = MakingOrder();
static_assert(size_t(Track::Count) == 2, "the making order names every track");

}  // namespace

GameSound& GameSound::Get() {
    static GameSound sound;
    return sound;
}

void GameSound::Load(const SoundConfig& config) {
    config_ = config;
    loaded_ = true;
    EnsureClips();
    SetEnabled(effectsOn_, musicOn_);
}

void GameSound::EnsureClips() {
    AudioEngine& audio = Audio::Get();
    if (!loaded_ || engineSerial_ == audio.serial()) return;
    engineSerial_ = audio.serial();
    // Without an engine of the app's (a headless run, the balancing lab) nothing is heard:
    // the clips stay empty rather than costing most of a level's start-up to make.
    clips_ = {};
    tracks_ = {};
    composing_.reset();
    nextClip_ = kClipSteps;
    if (Audio::InUse()) {
        if (overFrames_) {
            nextClip_ = 0;
            freshClips_ = true;
        } else {
            for (size_t i = 0; i < clips_.size(); ++i) clips_[i] = audio.CreateClip(CueSamples(Cue(i)));
            for (size_t i = 0; i < tracks_.size(); ++i) tracks_[i] = audio.CreateClip(TrackSamples(Track(i)));
        }
    }
    // A new engine starts from silence.
    wave_ = whoosh_ = {};
    screen_ = MusicScreen::None;
    coinStep_ = 0;
    sinceCoin_ = 1e9;
    adShowing_ = false;
    audio.SetBusGain(AudioBus::Effects, effectsOn_ ? config_.effectsVolume : 0);
    audio.SetBusGain(AudioBus::Music, musicOn_ ? config_.musicVolume : 0);
}

VoiceHandle GameSound::Play(Cue cue, float gainScale, float pitchScale) {
    EnsureClips();
    // Switched off: nothing starts, so nothing is heard when it is switched on mid-sound.
    if (!loaded_ || !effectsOn_) return {};
    const CueLevel& level = config_.Of(cue);
    return Audio::Get().Play(clips_[size_t(cue)], {.gain = level.gain * gainScale, .pitch = level.pitch * pitchScale,
                                                   .loop = cue == Cue::WaveRise});
}

void GameSound::CoinPicked() {
    coinStep_ = sinceCoin_ > double(config_.coinArcGapSeconds) ? 0 : std::min(coinStep_ + 1, kCoinStepsMax);
    sinceCoin_ = 0;
    Play(Cue::Coin, 1, float(std::pow(2.0, double(coinStep_ * config_.coinPitchStep) / 12)));
}

void GameSound::SetWave(bool rising, float height01) {
    waveRising_ = rising;
    waveHeight_ = std::clamp(height01, 0.0f, 1.0f);
    if (rising && !Audio::Get().IsPlaying(wave_)) {
        waveGain_ = 0;
        wave_ = Play(Cue::WaveRise, 0);
    }
}

void GameSound::Release(float height01) {
    const float h = std::clamp(height01, 0.0f, 1.0f);
    if (h < 0.05f) return;   // let go at the bottom: nothing runs down
    // A whoosh still playing runs out by itself (cutting it would click); the new one follows
    // the descent from now on.
    whoosh_ = Play(Cue::Whoosh, 0.4f + 0.6f * h, 0.85f + 0.3f * h);
}

void GameSound::SetDescent(float speed01) {
    const float v = std::clamp(speed01, 0.0f, 1.0f);
    const CueLevel& level = config_.Of(Cue::Whoosh);
    Audio::Get().SetVoice(whoosh_, level.gain * (0.3f + 0.7f * v), level.pitch * (0.8f + 0.4f * v));
}

void GameSound::SetScreen(MusicScreen screen) {
    EnsureClips();
    if (screen == screen_) return;
    screen_ = screen;
    AudioClip clip;
    if (screen == MusicScreen::Menu) clip = tracks_[size_t(Track::Menu)];
    if (screen == MusicScreen::Race) clip = tracks_[size_t(Track::Race)];
    Audio::Get().PlayMusic(clip, config_.musicFadeSeconds);
}

void GameSound::SetAdShowing(bool showing) {
    if (showing == adShowing_) return;
    adShowing_ = showing;
    AudioEngine& audio = Audio::Get();
    audio.DuckMusic(showing ? config_.adDuck : 1, showing ? 0 : config_.musicFadeSeconds);
    audio.SetPaused(kPauseByAd, showing);
}

void GameSound::SetEnabled(bool effects, bool music) {
    effectsOn_ = effects;
    musicOn_ = music;
    AudioEngine& audio = Audio::Get();
    audio.SetBusGain(AudioBus::Effects, effects ? config_.effectsVolume : 0);
    audio.SetBusGain(AudioBus::Music, music ? config_.musicVolume : 0);
}

void GameSound::MakeClipStep() {
    const ClipStep step = kMakingOrder[nextClip_];
    AudioEngine& audio = Audio::Get();
    if (!step.track) {
        clips_[step.index] = audio.CreateClip(CueSamples(Cue(step.index)));
        ++nextClip_;
        return;
    }
    const Track track = Track(step.index);
    synth::Samples& made = TrackSlot(track);
    if (made.empty()) {
        if (!composing_) composing_ = std::make_unique<TrackComposer>(track);
        if (!composing_->ComposeBar()) return;
        made = composing_->Take();
        composing_.reset();
    }
    tracks_[step.index] = audio.CreateClip(made);
    ++nextClip_;
    // The screen's music was asked for before its loop was there: it starts now.
    const MusicScreen screen = track == Track::Menu ? MusicScreen::Menu : MusicScreen::Race;
    if (screen_ == screen) Audio::Get().PlayMusic(tracks_[step.index], config_.musicFadeSeconds);
}

void GameSound::Update(double seconds) {
    EnsureClips();
    // From the second Update on: the first frame (the menu's) is drawn without waiting.
    if (clipsPending() && !std::exchange(freshClips_, false)) MakeClipStep();
    AudioEngine& audio = Audio::Get();
    if (!audio.IsPaused()) {
        sinceCoin_ += seconds;
        // The wave loop fades in while rising and out after; it stops once silent.
        const float step = float(seconds) / (waveRising_ ? kWaveFadeInSeconds : kWaveFadeOutSeconds);
        waveGain_ = std::clamp(waveGain_ + (waveRising_ ? step : -step), 0.0f, 1.0f);
        if (audio.IsPlaying(wave_)) {
            const CueLevel& level = config_.Of(Cue::WaveRise);
            if (waveGain_ <= 0) audio.Stop(wave_);
            else
                audio.SetVoice(wave_, level.gain * waveGain_ * (0.35f + 0.65f * waveHeight_),
                               level.pitch * (0.75f + 0.6f * waveHeight_));
        }
        waveRising_ = false;   // told again each frame it still rises
    }
    audio.Update(seconds);
}

}  // namespace swell
