// WAV files: a writer that streams 16-bit PCM from float frames (the sizes in the header are
// filled in at Close), and a reader of 16-bit PCM files for tests and tools.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/AudioSink.h"

namespace swell {

class WavWriter final : public AudioSink {
public:
    WavWriter() = default;
    ~WavWriter() override { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False (with `error`) when the file can't be made.
    bool Open(const std::string& path, int sampleRate, int channels, std::string& error);
    // Frames of `channels` floats in -1..1; beyond that is clipped (and counted).
    void Write(const float* frames, size_t count) override;
    // Finishes the header; false when any write failed.
    bool Close();

    long long clippedSamples() const { return clipped_; }
    long long frames() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    int channels_ = 2;
    int sampleRate_ = 0;
    long long frames_ = 0;
    long long clipped_ = 0;
    bool failed_ = false;
    int16_t chunk_[2048];   // conversion block, so a write allocates nothing
};

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;   // interleaved, -1..1
    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

// 16-bit PCM only; false (with `error`) for anything else or a torn file.
bool ReadWav(const std::string& path, WavData& out, std::string& error);

}  // namespace swell
