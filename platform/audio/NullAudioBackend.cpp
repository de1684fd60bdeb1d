/*
 * Plays no sound but keeps a table of sources whose remaining clip seconds Advance runs down, so
 * that clips registered by CreateBuffer and begun by Start end on simulated time.
 */
#include "platform/audio/NullAudioBackend.h"

namespace swell {

int NullAudioBackend::CreateBuffer(const int16_t*, size_t frames, int sampleRate) {
    if (buffers_ >= kMaxBuffers || sampleRate <= 0) return 0;
    // Ids start at 1 because 0 reports failure; 24000 frames at 48000 Hz are stored as 0.5
    // seconds.
    lengths_[size_t(++buffers_)] = double(frames) / sampleRate;
    return buffers_;
}

void NullAudioBackend::Start(int source, int buffer, bool loop, float gain, float pitch) {
    Source& s = sources_[size_t(source)];
    const bool known = buffer > 0 && buffer <= buffers_;
    s = {.playing = known, .loop = loop, .buffer = buffer, .gain = gain, .pitch = pitch,
         .left = known ? lengths_[size_t(buffer)] : 0};
    starts += s.playing;
    s.startedAs = starts;
}

void NullAudioBackend::Set(int source, float gain, float pitch) {
    sources_[size_t(source)].gain = gain;
    sources_[size_t(source)].pitch = pitch;
}

void NullAudioBackend::Advance(double seconds) {
    if (paused_) return;
    for (Source& s : sources_) {
        if (!s.playing || s.loop) continue;
        // At pitch 2 a 3-second clip is used up in 1.5 seconds.
        s.left -= seconds * double(s.pitch);
        if (s.left <= 0) s.playing = false;
    }
}

int NullAudioBackend::PlayingSources() const {
    int n = 0;
    for (const Source& s : sources_) n += s.playing;
    return n;
}

}  // namespace swell
