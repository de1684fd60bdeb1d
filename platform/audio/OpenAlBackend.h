// The OpenAL backend: OpenAL Soft on the desktop, emscripten's OpenAL (Web Audio) in the
// page. Opened either on the default output device or, where OpenAL Soft's loopback
// extension is present, on a loopback device that renders on demand into a sink, so a run's
// audio is the same whatever the machine (the headless runner's --audio-out).
// - Sources play without 3D placement (relative, no distance model): the game's sound is
//   mixed by gain alone.
// - Pause pauses every playing source and a source started while paused starts paused.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace swell {

class AudioSink;

class OpenAlBackend final : public AudioBackend {
public:
    static constexpr int kSources = 26;   // 24 effect voices and the two music tracks

    // The default output device; null (with `error` set) when there is none or it fails.
    static std::unique_ptr<OpenAlBackend> OpenDevice(std::string& error);
    // A loopback device rendering stereo float at `sampleRate` into `sink` (not owned) as
    // time advances; null (with `error`) where the extension is missing.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(AudioSink& sink, int sampleRate, std::string& error);
    ~OpenAlBackend() override;

    int CreateBuffer(const int16_t* samples, size_t frames, int sampleRate) override;
    int SourceCount() const override { return int(sources_.size()); }
    void Start(int source, int buffer, bool loop, float gain, float pitch) override;
    void Set(int source, float gain, float pitch) override;
    void Stop(int source) override;
    bool IsPlaying(int source) override;
    void SetPaused(bool paused) override;
    void Advance(double seconds) override;

private:
    OpenAlBackend() = default;
    bool MakeContext(const int* attributes, std::string& error);

    void* device_ = nullptr;    // ALCdevice*
    void* context_ = nullptr;   // ALCcontext*
    std::vector<unsigned> sources_;
    std::vector<unsigned> buffers_;
    std::vector<bool> heldByPause_;   // sources this backend paused
    bool paused_ = false;
    // Loopback only.
    AudioSink* sink_ = nullptr;
    void* render_ = nullptr;    // alcRenderSamplesSOFT
    int sampleRate_ = 0;
    double carry_ = 0;          // fraction of a frame left over from the last Advance
    std::vector<float> block_;  // one render block, made at open
};

}  // namespace swell
