/*
 * Plays effects and music on numbered backend sources: the first voiceCount_ belong to effect
 * voices, the next two to the music tracks that cross-fade. Play and PlayMusic claim a source and
 * start it, and the setters send a new product of own gain, bus and master to the sources in use.
 * Update, once per frame, moves the fades, lets the backend advance, then frees the one-shots that
 * have ended. Handles are checked by Resolve before they reach a voice.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/audio/NullAudioBackend.h"

namespace swell {

namespace {

// Incremented before use, so the first engine gets 1; atomic so that engines built on different
// threads still get different numbers.
std::atomic<uint64_t> lastSerial{0};

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Moves `value` toward `target` by `rate` per second; a rate of 0 jumps.
float Approach(float value, float target, float rate, double seconds) {
    if (rate <= 0) return target;
    // Moving from 0.2 toward 1 at rate 2 for 0.1 seconds gives 0.4. The min and max stop a long
    // frame from overshooting the target.
    const float step = float(rate * seconds);
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()), serial_(++lastSerial) {
    // 26 sources give 24 voices and 16 give 14. With two or fewer the count is 0, and then neither
    // Play nor PlayMusic starts anything.
    voiceCount_ = std::clamp(backend_->SourceCount() - 2, 0, kMaxVoices);
}

AudioEngine::~AudioEngine() {
    // The context holds a plain pointer, which would dangle after this engine is gone.
    if (Audio::IsUsing(this)) Audio::Use(nullptr);
}

// Clamping first keeps the scaled value inside 16 bits: 0.5 becomes 16384 and 3.0 becomes 32767.
// If the device refuses the buffer its id is 0, and the clip tests false.
AudioClip AudioEngine::CreateClip(std::span<const float> samples, int sampleRate) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    const int buffer = backend_->CreateBuffer(pcm.data(), pcm.size(), sampleRate);
    return {buffer, sampleRate > 0 ? float(double(samples.size()) / sampleRate) : 0};
}

// Returns the first free slot, otherwise a slot to steal. With a loop started 5th and one-shots
// started 7th and 9th, the 7th is picked. The result is -1 when there are no voices, so Play
// checks that before calling.
int AudioEngine::StealSlot() const {
    int oldest = -1, oldestLoop = -1;
    for (int i = 0; i < voiceCount_; ++i) {
        const Voice& v = voices_[size_t(i)];
        if (!v.active) return i;
        int& pick = v.loop ? oldestLoop : oldest;
        if (pick < 0 || v.startOrder < voices_[size_t(pick)].startOrder) pick = i;
    }
    return oldest >= 0 ? oldest : oldestLoop;
}

VoiceHandle AudioEngine::Play(AudioClip clip, const VoiceDef& def) {
    if (!clip || voiceCount_ == 0) return {};
    const int slot = StealSlot();
    Voice& v = voices_[size_t(slot)];
    if (v.active) backend_->Stop(slot);
    v.generation = uint16_t(v.generation + 1 == 0 ? 1 : v.generation + 1);
    v.active = true;
    v.loop = def.loop;
    v.gain = Clamp01(def.gain);
    v.pitch = def.pitch > 0 ? def.pitch : 1;
    v.startOrder = ++order_;
    backend_->Start(slot, clip.buffer, def.loop, v.gain * effectsBus_ * master_, v.pitch);
    return {uint16_t(slot), v.generation};
}

// The slot is checked against voiceCount_ before it is used as an index, and a null result covers
// empty, ended and stolen voices alike.
AudioEngine::Voice* AudioEngine::Resolve(VoiceHandle h) {
    if (!h || h.slot >= voiceCount_) return nullptr;
    Voice& v = voices_[h.slot];
    return v.active && v.generation == h.generation ? &v : nullptr;
}

const AudioEngine::Voice* AudioEngine::Resolve(VoiceHandle h) const {
    return const_cast<AudioEngine*>(this)->Resolve(h);
}

void AudioEngine::SetVoice(VoiceHandle h, float gain, float pitch) {
    if (Voice* v = Resolve(h)) {
        v->gain = Clamp01(gain);
        // A pitch of zero or less keeps the current one, whereas Play falls back to 1.
        v->pitch = pitch > 0 ? pitch : v->pitch;
        ApplyVoice(h.slot);
    }
}

void AudioEngine::Stop(VoiceHandle h) {
    if (Voice* v = Resolve(h)) {
        v->active = false;
        backend_->Stop(h.slot);
    }
}

// Reads the engine's own flag, so a one-shot that ran out since the last Update still counts as
// playing until the next one.
bool AudioEngine::IsPlaying(VoiceHandle h) const { return Resolve(h) != nullptr; }

void AudioEngine::ApplyVoice(int slot) {
    const Voice& v = voices_[size_t(slot)];
    backend_->Set(slot, v.gain * effectsBus_ * master_, v.pitch);
}

void AudioEngine::ApplyMusic(int track) {
    const Track& t = music_[size_t(track)];
    if (t.playing) backend_->Set(voiceCount_ + track, t.fade * duck_ * musicBus_ * master_, 1);
}

void AudioEngine::StopTrack(int track) {
    Track& t = music_[size_t(track)];
    if (t.playing) backend_->Stop(voiceCount_ + track);
    // Also clears the clip, so Music() returns an empty clip if this was the current track.
    t = {};
}

void AudioEngine::PlayMusic(AudioClip clip, float fadeSeconds) {
    Track& cur = music_[size_t(current_)];
    if (clip && cur.playing && cur.clip.buffer == clip.buffer) {
        cur.fadeTarget = 1;
        return;
    }
    // A fade of 2 seconds gives 0.5 per second; 0 means switch at once.
    const float rate = fadeSeconds > 0 ? 1 / fadeSeconds : 0;
    // The old track fades out; a track still fading out from before makes room.
    const int next = 1 - current_;
    StopTrack(next);
    cur.fadeTarget = 0;
    cur.fadeRate = rate;
    // Stopped here rather than by Update, which does not touch fades while paused.
    if (rate == 0) StopTrack(current_);
    // Switched even for an empty clip, so Music() is empty at once while the old track still fades
    // out.
    current_ = next;
    if (!clip || voiceCount_ == 0) return;
    Track& t = music_[size_t(next)];
    t = {.clip = clip, .fade = rate > 0 ? 0.0f : 1.0f, .fadeTarget = 1, .fadeRate = rate, .playing = true};
    backend_->Start(voiceCount_ + next, clip.buffer, true, t.fade * duck_ * musicBus_ * master_, 1);
}

void AudioEngine::DuckMusic(float gain01, float fadeSeconds) {
    duckTarget_ = Clamp01(gain01);
    duckRate_ = fadeSeconds > 0 ? 1 / fadeSeconds : 0;
    // An immediate change is sent now, since a paused Update would not apply it.
    if (duckRate_ == 0) {
        duck_ = duckTarget_;
        for (int t = 0; t < 2; ++t) ApplyMusic(t);
    }
}

void AudioEngine::SetBusGain(AudioBus bus, float gain01) {
    (bus == AudioBus::Music ? musicBus_ : effectsBus_) = Clamp01(gain01);
    for (int i = 0; i < voiceCount_; ++i)
        if (voices_[size_t(i)].active) ApplyVoice(i);
    // Music is refreshed whichever bus changed; SetMasterGain depends on this.
    for (int t = 0; t < 2; ++t) ApplyMusic(t);
}

void AudioEngine::SetMasterGain(float gain01) {
    master_ = Clamp01(gain01);
    // Sets the effects gain to its present value, just to send the new master to every playing
    // voice and track.
    SetBusGain(AudioBus::Effects, effectsBus_);
}

void AudioEngine::SetPaused(uint32_t holder, bool paused) {
    const bool was = IsPaused();
    pauseHolders_ = paused ? (pauseHolders_ | holder) : (pauseHolders_ & ~holder);
    // The backend hears only of a change in the combined state: with game and ad both holding (1 |
    // 4 = 5), releasing the ad leaves 1 and makes no call.
    if (was != IsPaused()) backend_->SetPaused(IsPaused());
}

void AudioEngine::Update(double seconds) {
    if (seconds < 0) seconds = 0;
    if (!IsPaused()) {
        // Fades follow the sound: they stand still while it is paused.
        duck_ = Approach(duck_, duckTarget_, duckRate_, seconds);
        for (int t = 0; t < 2; ++t) {
            Track& tr = music_[size_t(t)];
            if (!tr.playing) continue;
            tr.fade = Approach(tr.fade, tr.fadeTarget, tr.fadeRate, seconds);
            // Both tests are needed, because a track that is starting to fade in is also at 0 but
            // has a target of 1.
            if (tr.fade <= 0 && tr.fadeTarget <= 0) StopTrack(t);
            else ApplyMusic(t);
        }
    }
    backend_->Advance(seconds);
    // Runs after Advance, so a one-shot that ended in this step frees its slot now. Loops keep
    // theirs until stopped or stolen.
    for (int i = 0; i < voiceCount_; ++i) {
        Voice& v = voices_[size_t(i)];
        if (v.active && !v.loop && !backend_->IsPlaying(i)) v.active = false;
    }
}

int AudioEngine::ActiveVoices() const {
    int n = 0;
    for (int i = 0; i < voiceCount_; ++i) n += voices_[size_t(i)].active;
    return n;
}

AudioEngine& Audio::Get() {
    PerGame& in = ContextState<PerGame>();
    if (in.current) return *in.current;
    // Made only when asked for with no engine set, then kept, so callers always get a usable
    // reference.
    if (!in.silent) in.silent = std::make_unique<AudioEngine>();
    return *in.silent;
}

}  // namespace swell
