/*
 * Owns the engine that plays the run's sound and, for a WAV run, the writer its backend renders
 * into. Both open calls start with Close, so each replaces whatever was open before. The engine is
 * installed only once its backend is settled, so a failed OpenWav leaves neither engine nor writer
 * behind.
 */
#include "app/AudioOutput.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

namespace swell {

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput() { Close(); }

void AudioOutput::OpenDevice() {
    Close();
    std::string error;
    std::unique_ptr<AudioBackend> backend = OpenAlBackend::OpenDevice(error);
    if (!backend) Log::Error("audio: " + error + "; playing on without sound");
    engine_ = std::make_unique<AudioEngine>(std::move(backend));
    Audio::Use(engine_.get());
}

bool AudioOutput::OpenWav(const std::string& path, std::string& error) {
    Close();
    wav_ = std::make_unique<WavWriter>();
    if (!wav_->Open(path, kWavSampleRate, 2, error)) {
        wav_.reset();
        return false;
    }
    std::unique_ptr<AudioBackend> backend = OpenAlBackend::OpenLoopback(*wav_, kWavSampleRate, error);
    if (!backend) {
        wav_->Close();
        wav_.reset();
        return false;
    }
    engine_ = std::make_unique<AudioEngine>(std::move(backend));
    Audio::Use(engine_.get());
    return true;
}

bool AudioOutput::Close() {
    // The loopback backend was opened on *wav_, so the engine that owns it goes first, while the
    // writer still exists.
    engine_.reset();   // leaves Audio for the silent engine
    if (!wav_) return true;
    const bool ok = wav_->Close();
    wav_.reset();
    return ok;
}

// Reads 0 once Close has dropped the writer, so ask before closing.
long long AudioOutput::clippedSamples() const { return wav_ ? wav_->clippedSamples() : 0; }

long long AudioOutput::framesWritten() const { return wav_ ? wav_->frames() : 0; }

}  // namespace swell
