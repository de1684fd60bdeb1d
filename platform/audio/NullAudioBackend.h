// The backend of headless runs and tests: no device, no samples out, but the same voice
// life as a device (a one-shot ends after its length over its pitch, paused time does not
// count), and counts that tests and the level bench read.
#pragma once
#include <array>

#include "platform/audio/AudioBackend.h"

namespace swell {

class NullAudioBackend final : public AudioBackend {
public:
    static constexpr int kSources = 32;
    static constexpr int kMaxBuffers = 64;

    int CreateBuffer(const int16_t* samples, size_t frames, int sampleRate) override;
    int SourceCount() const override { return kSources; }
    void Start(int source, int buffer, bool loop, float gain, float pitch) override;
    void Set(int source, float gain, float pitch) override;
    void Stop(int source) override { sources_[size_t(source)].playing = false; }
    bool IsPlaying(int source) override { return sources_[size_t(source)].playing; }
    void SetPaused(bool paused) override { paused_ = paused; }
    void Advance(double seconds) override;

    // Counts for tests and the bench.
    int PlayingSources() const;
    long long starts = 0;   // sources started since the backend opened
    bool paused() const { return paused_; }
    float Gain(int source) const { return sources_[size_t(source)].gain; }
    float Pitch(int source) const { return sources_[size_t(source)].pitch; }
    // The value of `starts` when the source last started (larger: more recent).
    long long StartedAs(int source) const { return sources_[size_t(source)].startedAs; }
    int BufferOf(int source) const { return sources_[size_t(source)].buffer; }

private:
    struct Source {
        bool playing = false, loop = false;
        int buffer = 0;
        float gain = 0, pitch = 1;
        double left = 0;   // seconds of clip still to play at pitch 1
        long long startedAs = 0;
    };
    std::array<Source, kSources> sources_{};
    std::array<double, kMaxBuffers + 1> lengths_{};   // seconds, by buffer id
    int buffers_ = 0;
    bool paused_ = false;
};

}  // namespace swell
