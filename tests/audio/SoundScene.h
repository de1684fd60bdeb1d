// The level scene with its sound on the silent backend, which keeps what each voice plays, so
// a test can ask which sounds are playing and how.
#pragma once
#include <memory>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Time.h"
#include "platform/device/AppFocus.h"
#include "platform/device/Vibration.h"
#include "racers/PlayerController.h"
#include "sound/GameSound.h"
#include "tests/race/GameTestSupport.h"

namespace swell::test {

class SoundScene : public GameTest {
protected:
    NullAudioBackend* voices = nullptr;
    std::unique_ptr<AudioEngine> audio;

    void SetUp() override {
        GameTest::SetUp();
        auto backend = std::make_unique<NullAudioBackend>();
        voices = backend.get();
        audio = std::make_unique<AudioEngine>(std::move(backend));
        Audio::Use(audio.get());
        Vibration::ResetForTests();
    }
    void TearDown() override {
        GameTest::TearDown();
        audio.reset();
        AppFocus::Set(true);
        Time::SetTimeScale(1);
    }
    bool Shows(const char* name) {
        GameObject* o = session->runtime.scene.FindObjectByName(name);
        return o && o->activeInHierarchy();
    }
    GameObject& PlayerObject() { return *session->runtime.scene.FindObjectByName("Player1"); }
    PlayerController& Player() { return *PlayerObject().GetComponent<PlayerController>(); }
    // From the menu into a race, the thumb held for a second.
    void StartRace() {
        GameSession& s = Begin();
        s.loop.RunFor(0.5f);
        ASSERT_TRUE(s.TapObject("StartButton"));
        s.loop.SetPointer(true);
        s.loop.RunFor(1.0f);
    }
    // The source playing the clip that started last; -1 when none plays it.
    int SourceOf(AudioClip clip) const {
        int newest = -1;
        for (int s = 0; s < NullAudioBackend::kSources; ++s)
            if (voices->IsPlaying(s) && voices->BufferOf(s) == clip.buffer &&
                (newest < 0 || voices->StartedAs(s) > voices->StartedAs(newest)))
                newest = s;
        return newest;
    }
    int SourceOf(Cue cue) const { return SourceOf(GameSound::Get().Clip(cue)); }
    int SourceOf(Track track) const { return SourceOf(GameSound::Get().Clip(track)); }
};

}  // namespace swell::test
