// The sounds as made at load: loops without a seam, one-shots without a click at either
// end, and the levels asset read with its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "sound/MusicComposer.h"
#include "sound/SoundConfig.h"
#include "sound/SoundDesign.h"

namespace swell {
namespace {

// The largest step between neighbouring samples that 999 in 1000 steps stay under.
float TypicalLargeStep(const synth::Samples& s) {
    std::vector<float> steps(s.size() - 1);
    for (size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::abs(s[i + 1] - s[i]);
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
    return steps[steps.size() * 999 / 1000];
}

// A loop played twice: the step from its last sample to its first is no larger than the
// steps within it, so the seam can't be heard.
void ExpectSeamless(const synth::Samples& s, const std::string& name) {
    ASSERT_GT(s.size(), size_t(synth::kRate)) << name;
    const float seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, TypicalLargeStep(s)) << name << ": the loop's seam steps by " << seam;
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.1f) << name << " is silent";
    EXPECT_LE(peak, 1.0f) << name << " clips";
}

TEST(SoundMaking, MusicLoopsJoinedToThemselvesHaveNoStepAtTheSeam) {
    for (Track t : {Track::Menu, Track::Race}) ExpectSeamless(ComposeTrack(t), std::string(kTrackNames[size_t(t)]));
}

TEST(SoundMaking, TheWaveLoopHasNoSeamAndOneShotsStartAndEndAtRest) {
    ExpectSeamless(MakeCue(Cue::WaveRise), "wave_rise");
    for (size_t i = 0; i < size_t(Cue::Count); ++i) {
        if (Cue(i) == Cue::WaveRise) continue;
        const synth::Samples s = MakeCue(Cue(i));
        ASSERT_FALSE(s.empty()) << kCueNames[i];
        EXPECT_LT(std::abs(s.front()), 1e-3f) << kCueNames[i] << " starts with a click";
        EXPECT_LT(std::abs(s.back()), 1e-3f) << kCueNames[i] << " ends with a click";
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_NEAR(peak, 0.7f, 0.01f) << kCueNames[i];
    }
}

TEST(SoundMaking, BadLevelsInTheAssetKeepTheirDefaultsAndAreNamed) {
    struct Case { const char* json; const char* named; };
    const Case cases[] = {
        {R"({"musicVolume": "loud"})", "musicVolume"},
        {R"({"effectsVolume": 3})", "effectsVolume"},
        {R"({"cues": {"coin": {"gain": -1}}})", "coin.gain"},
        {R"({"cues": {"hit": {"pitch": 100}}})", "hit.pitch"},
        {R"({"cues": [1, 2]})", "cues"},
        {R"([1, 2])", "not a JSON object"},
    };
    const SoundConfig defaults;
    for (const Case& c : cases) {
        MemoryLogSink log;
        Log::AddSink(&log);
        const SoundConfig got = ParseSoundConfig(c.json, "sounds.json");
        Log::RemoveSink(&log);
        EXPECT_TRUE(log.Contains(c.named)) << c.json;
        EXPECT_EQ(got.musicVolume, defaults.musicVolume) << c.json;
        EXPECT_EQ(got.effectsVolume, defaults.effectsVolume) << c.json;
        EXPECT_EQ(got.Of(Cue::Coin).gain, defaults.Of(Cue::Coin).gain) << c.json;
        EXPECT_EQ(got.Of(Cue::Hit).pitch, defaults.Of(Cue::Hit).pitch) << c.json;
    }
    const SoundConfig good = ParseSoundConfig(R"({"cues": {"coin": {"gain": 0.25, "pitch": 1.5}}})", "sounds.json");
    EXPECT_EQ(good.Of(Cue::Coin).gain, 0.25f);
    EXPECT_EQ(good.Of(Cue::Coin).pitch, 1.5f);
}

}  // namespace
}  // namespace swell
