// The audio engine over the silent backend: the voice pool, pause holders, music fades and
// buses, as the game relies on them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"

namespace swell {
namespace {

// `audio` owns the backend; `backend` is a plain pointer to the same object, taken before the
// move, so a test can read the sources while this struct lives.
struct Engine {
    NullAudioBackend* backend;
    std::unique_ptr<AudioEngine> audio;
    AudioClip shortClip, longClip;
    Engine() {
        auto b = std::make_unique<NullAudioBackend>();
        backend = b.get();
        audio = std::make_unique<AudioEngine>(std::move(b));
        shortClip = audio->CreateClip(std::vector<float>(4410, 0.1f));    // 0.1 s
        longClip = audio->CreateClip(std::vector<float>(44100, 0.1f));    // 1 s
    }
    // The music sources follow the effect voices; -1 when `clip` is not playing as music.
    float MusicGain(AudioClip clip) const {
        // Two sources, since both tracks sound during a cross-fade. Effect voices are left out
        // because one clip can play both ways, as `longClip` does in the ducking test.
        for (int s = AudioEngine::kMaxVoices; s < AudioEngine::kMaxVoices + 2; ++s)
            if (backend->IsPlaying(s) && backend->BufferOf(s) == clip.buffer) return backend->Gain(s);
        return -1;
    }
};

TEST(AudioEngine, AFullPoolStealsTheOldestOneShotAndKeepsLoops) {
    Engine e;
    // Started first, so it is the oldest voice of all: stealing by age alone would take it.
    VoiceHandle loop = e.audio->Play(e.longClip, {.loop = true});
    std::vector<VoiceHandle> shots;
    // Counts from 1 because the loop already holds a voice. No Update runs in this test, so no
    // shot ends by itself.
    for (int i = 1; i < AudioEngine::kMaxVoices; ++i) shots.push_back(e.audio->Play(e.longClip));
    ASSERT_EQ(e.audio->ActiveVoices(), AudioEngine::kMaxVoices);
    VoiceHandle extra = e.audio->Play(e.longClip);
    EXPECT_TRUE(e.audio->IsPlaying(extra));
    EXPECT_TRUE(e.audio->IsPlaying(loop)) << "the wave loop must survive a burst of coins";
    EXPECT_FALSE(e.audio->IsPlaying(shots.front())) << "the oldest one-shot is the one stolen";
    EXPECT_TRUE(e.audio->IsPlaying(shots.back()));
    EXPECT_EQ(e.audio->ActiveVoices(), AudioEngine::kMaxVoices);
    // A stale handle must not move the voice that took its slot.
    e.audio->SetVoice(shots.front(), 0.0f, 2.0f);
    // `extra` now sits in the stolen shot's slot. If SetVoice matched the slot alone, the gain of
    // 0 above would have silenced it.
    EXPECT_GT(e.backend->Gain(extra.slot), 0.0f);
}

TEST(AudioEngine, OneShotsEndAfterTheirLengthAndPausedTimeDoesNotCount) {
    Engine e;
    VoiceHandle v = e.audio->Play(e.shortClip);
    // Half of the clip's 0.1 s. The paused second must add nothing; with the 0.06 s after the
    // resume, 0.11 s have played, just past the end.
    e.audio->Update(0.05);
    e.audio->SetPaused(kPauseByGame, true);
    e.audio->Update(1.0);
    EXPECT_TRUE(e.audio->IsPlaying(v)) << "a paused sound must not run on";
    e.audio->SetPaused(kPauseByGame, false);
    e.audio->Update(0.06);
    EXPECT_FALSE(e.audio->IsPlaying(v));
}

TEST(AudioEngine, AudioStaysPausedWhileAnyHolderHoldsIt) {
    struct Step { uint32_t holder; bool pause; bool pausedAfter; };
    // The game's release in the third step leaves focus holding, and focus's release in the fifth
    // leaves the ad. A single on/off flag would fail at the third.
    const Step steps[] = {{kPauseByGame, true, true}, {kPauseByFocus, true, true}, {kPauseByGame, false, true},
                          {kPauseByAd, true, true},   {kPauseByFocus, false, true}, {kPauseByAd, false, false}};
    Engine e;
    for (const Step& s : steps) {
        e.audio->SetPaused(s.holder, s.pause);
        EXPECT_EQ(e.audio->IsPaused(), s.pausedAfter) << "holder " << s.holder << (s.pause ? " pauses" : " resumes");
        EXPECT_EQ(e.backend->paused(), s.pausedAfter);
    }
}

TEST(AudioEngine, MusicCrossFadesToTheNextTrackAndKeepsTheSameOne) {
    Engine e;
    e.audio->PlayMusic(e.longClip, 0);
    EXPECT_FLOAT_EQ(e.MusicGain(e.longClip), 1.0f);
    e.audio->PlayMusic(e.shortClip, 1.0f);
    // Halfway through the 1 s fade both tracks stand at 0.5. The next update brings the total to
    // 1.1 s, past its end.
    e.audio->Update(0.5);
    EXPECT_NEAR(e.MusicGain(e.longClip), 0.5f, 0.02f);
    EXPECT_NEAR(e.MusicGain(e.shortClip), 0.5f, 0.02f);
    e.audio->Update(0.6);
    EXPECT_EQ(e.MusicGain(e.longClip), -1) << "the old track stops once faded out";
    EXPECT_FLOAT_EQ(e.MusicGain(e.shortClip), 1.0f);
    const long long starts = e.backend->starts;
    e.audio->PlayMusic(e.shortClip, 1.0f);
    EXPECT_EQ(e.backend->starts, starts) << "the same track again must not restart it";
}

TEST(AudioEngine, DuckingAndBusesScaleTheMusicAndEffects) {
    Engine e;
    e.audio->PlayMusic(e.longClip, 0);
    VoiceHandle v = e.audio->Play(e.longClip, {.gain = 0.8f, .loop = true});
    // The factors multiply: 1 x 0.2 for the duck, then x 0.5 for the bus gives 0.1. A fade of 0
    // applies at once, with no Update.
    e.audio->DuckMusic(0.2f, 0);
    EXPECT_FLOAT_EQ(e.MusicGain(e.longClip), 0.2f);
    e.audio->SetBusGain(AudioBus::Music, 0.5f);
    EXPECT_FLOAT_EQ(e.MusicGain(e.longClip), 0.1f);
    e.audio->SetBusGain(AudioBus::Effects, 0);
    EXPECT_FLOAT_EQ(e.backend->Gain(v.slot), 0.0f);
    e.audio->SetBusGain(AudioBus::Effects, 1);
    EXPECT_FLOAT_EQ(e.backend->Gain(v.slot), 0.8f);
}

}  // namespace
}  // namespace swell

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "app/AudioOutput.h"
#include "platform/core/Log.h"

namespace swell {
namespace {

// Without an output device (none on a server, or it fails) the game says so once and plays
// on silently. In a child process: OpenAL reads its driver list once per process.
TEST(AudioDevice, AMissingDeviceIsLoggedOnceAndPlayGoesOnSilently) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("ALSOFT_DRIVERS", "none", 1);   // OpenAL Soft with no way to reach a device
        MemoryLogSink log;
        Log::AddSink(&log);
        Log::RemoveSink(Log::StderrSink());
        AudioOutput out;
        out.OpenDevice();
        AudioEngine& audio = Audio::Get();
        const AudioClip clip = audio.CreateClip(std::vector<float>(4410, 0.5f));
        // Asked before the update, since the 0.1 s clip would be over after 1 s. An empty clip
        // gives false without a Play.
        const bool plays = clip && audio.IsPlaying(audio.Play(clip));
        audio.Update(1.0);
        ::_exit(log.Count("audio:") == 1 && log.Count("without sound") == 1 && plays ? 0 : 1);
    }
    // If waitpid fills in nothing, -1 does not read as a normal exit, so the check fails, as it
    // does for a child killed by a signal.
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the missing device was not logged exactly once, or the silent engine did not play";
}

}  // namespace
}  // namespace swell
