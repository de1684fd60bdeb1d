// Where a run's sound goes, set up once per process next to GameServices:
// - OpenDevice: the machine's output device (window, web page); without one, or when it
//   fails, one log line and the game plays on silently (null backend).
// - OpenWav: the headless runner's --audio-out: a loopback device renders the run's audio
//   frame by frame, at the run's own pace, into a 16-bit stereo WAV file.
// The engine is installed as the game's (Audio::Use) until Close.
#pragma once
#include <memory>
#include <string>

namespace swell {

class AudioEngine;
class WavWriter;

class AudioOutput {
public:
    static constexpr int kWavSampleRate = 44100;

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void OpenDevice();
    // False (with `error`) when the file can't be made or loopback rendering is missing.
    bool OpenWav(const std::string& path, std::string& error);
    // Finishes the WAV file; false when writing it failed.
    bool Close();

    AudioEngine* engine() const { return engine_.get(); }
    // Samples beyond full scale in the WAV so far (they were clipped), and frames written.
    long long clippedSamples() const;
    long long framesWritten() const;

private:
    std::unique_ptr<WavWriter> wav_;
    std::unique_ptr<AudioEngine> engine_;
};

}  // namespace swell
