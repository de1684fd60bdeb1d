// A headless level rendered into a WAV file through the loopback device, as
// `swell --headless --audio-out FILE.wav` does: what a player would hear, sample by sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/AudioOutput.h"
#include "platform/audio/WavFile.h"
#include "sound/GameSound.h"
#include "sound/SoundDesign.h"
#include "tests/race/GameTestSupport.h"

namespace swell {
namespace {

constexpr int kFrameSamples = AudioOutput::kWavSampleRate / 60;   // one frame at 1/60 s

struct AudioRun {
    WavData wav;
    std::vector<long long> coinAt;   // WAV frame of each coin counted (its frame's first sample)
    long long clipped = 0;
};

class AudioRunTest : public test::GameTest {
protected:
    std::string dir = (std::filesystem::temp_directory_path() / ("swell-audio-" + std::to_string(::getpid()))).string();
    void SetUp() override {
        GameTest::SetUp();
        test::ResetGameStatics(3);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        GameTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    // One level with the bot (seed 3), effects and music as the stored settings say,
    // `coinGain` the coin's level. Played in a child process forked from this one, so every
    // run starts from the same state (object ids and all) and plays the same.
    AudioRun Run(bool effects, bool music, float coinGain = -1) {
        const std::string wavPath = dir + "/level.wav", coinPath = dir + "/coins";
        const pid_t child = ::fork();
        if (child == 0) ::_exit(PlayInThisProcess(effects, music, coinGain, wavPath, coinPath));
        int status = -1;
        ::waitpid(child, &status, 0);
        AudioRun run;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the level did not play to its end";
        std::string error;
        EXPECT_TRUE(ReadWav(wavPath, run.wav, error)) << error;
        if (std::FILE* f = std::fopen(coinPath.c_str(), "rb")) {
            long long v[1];
            while (std::fread(v, sizeof v, 1, f) == 1) run.coinAt.push_back(v[0]);
            std::fclose(f);
        }
        if (!run.coinAt.empty()) {   // the clipped count rides at the end of the list
            run.clipped = run.coinAt.back();
            run.coinAt.pop_back();
        }
        return run;
    }

    int PlayInThisProcess(bool effects, bool music, float coinGain, const std::string& wavPath,
                          const std::string& coinPath) {
        store.DeleteAll();
        store.SetInt("SoundEffectsOn", effects);
        store.SetInt("MusicOn", music);
        std::vector<long long> coinAt;
        AudioOutput out;
        std::string error;
        if (!out.OpenWav(wavPath, error)) return 2;
        GameSession& s = Begin();
        // The game's own event (in its context), so after the game is built.
        CoinController::OnCoinCountedHandler.Add([&] { coinAt.push_back(out.framesWritten()); });
        if (coinGain >= 0) {
            SoundConfig config = GameSound::Get().config();
            config.cues[size_t(Cue::Coin)].gain = coinGain;
            GameSound::Get().Load(config);
        }
        SurferBot bot(3);
        if (!s.PlayLevel(bot).finished) return 3;
        session.reset();
        coinAt.push_back(out.clippedSamples());
        if (!out.Close()) return 4;
        std::FILE* f = std::fopen(coinPath.c_str(), "wb");
        if (!f) return 5;
        std::fwrite(coinAt.data(), sizeof(long long), coinAt.size(), f);
        return std::fclose(f) == 0 ? 0 : 6;
    }
};

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

TEST_F(AudioRunTest, ALevelIsHeardWithoutClippingAndIsSilentWithEffectsAndMusicOff) {
    const AudioRun heard = Run(true, true);
    ASSERT_EQ(heard.wav.channels, 2);
    ASSERT_EQ(heard.wav.sampleRate, AudioOutput::kWavSampleRate);
    double sum = 0;
    for (float v : heard.wav.samples) sum += double(v) * v;
    const double rms = std::sqrt(sum / double(heard.wav.samples.size()));
    EXPECT_GT(rms, 0.02) << "the level is nearly silent";
    EXPECT_LT(Peak(heard.wav.samples), 0.99f);
    EXPECT_EQ(heard.clipped, 0);

    const AudioRun silent = Run(false, false);
    EXPECT_EQ(silent.wav.Frames(), heard.wav.Frames()) << "the same run, the same length";
    EXPECT_EQ(Peak(silent.wav.samples), 0.0f) << "sound with both switches off";
}

TEST_F(AudioRunTest, EachCollectedCoinSoundsWithinOneFrameAndNothingElseIsACoinSound) {
    // The same seeded level twice, once with the coin silent: what differs is the coins.
    const AudioRun with = Run(true, true);
    const AudioRun without = Run(true, true, 0);
    ASSERT_EQ(with.coinAt, without.coinAt) << "the two runs must play the same";
    ASSERT_GE(with.coinAt.size(), 5u);
    ASSERT_EQ(with.wav.samples.size(), without.wav.samples.size());
    std::vector<float> coins(with.wav.Frames());
    for (size_t f = 0; f < coins.size(); ++f)
        coins[f] = std::max(std::abs(with.wav.samples[2 * f] - without.wav.samples[2 * f]),
                            std::abs(with.wav.samples[2 * f + 1] - without.wav.samples[2 * f + 1]));
    // Pitch rises along an arc, so no coin sound is longer than the clip as made.
    const long long coinFrames = (long long)MakeCue(Cue::Coin).size();

    for (size_t i = 0; i < with.coinAt.size(); ++i) {
        const long long at = with.coinAt[i];
        EXPECT_GT(Peak(coins, size_t(at), size_t(at + kFrameSamples)), 0.02f)
            << "coin " << i << " at frame " << at << " made no sound within a frame";
    }
    // Every coin sound lies within a coin clip's length after a coin.
    size_t next = 0;
    long long lastCoin = -1;
    for (size_t f = 0; f < coins.size(); ++f) {
        while (next < with.coinAt.size() && with.coinAt[next] <= (long long)f) lastCoin = with.coinAt[next++];
        if (coins[f] <= 2e-3f) continue;
        ASSERT_TRUE(lastCoin >= 0 && (long long)f < lastCoin + coinFrames + kFrameSamples)
            << "a coin sound at WAV frame " << f << " with no coin before it (last coin at " << lastCoin << ")";
    }
}

}  // namespace
}  // namespace swell

namespace swell {
namespace {

// `swell --headless --audio-out FILE.wav` as a user runs it: the run's sound at the run's
// length, or a clear error and exit status 1 when the file can't be made.
TEST(AudioOutFlag, TheRunnerWritesTheRunsSoundOrSaysWhyNot) {
    const std::string dir = (std::filesystem::temp_directory_path() / ("swell-audio-out-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    const std::string wav = dir + "/run.wav", err = dir + "/stderr";
    auto run = [&](const std::string& target) {
        const std::string cmd = std::string(SWELL_BINARY) + " --headless --levels 1 --seed 2 --audio-out '" + target +
                                "' > " + dir + "/stdout 2> " + err;
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(run(wav), 0);
    WavData data;
    std::string error;
    ASSERT_TRUE(ReadWav(wav, data, error)) << error;
    EXPECT_GT(data.Frames(), size_t(20 * data.sampleRate)) << "shorter than a level";
    EXPECT_GT(Peak(data.samples), 0.05f);

    EXPECT_EQ(run(dir + "/no-such-folder/run.wav"), 1);
    std::ifstream in(err);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("no-such-folder/run.wav"), std::string::npos) << said;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace swell
