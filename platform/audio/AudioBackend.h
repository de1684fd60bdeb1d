// What the audio engine needs from a device: sample buffers made at load, a fixed set of
// sources that play them, and a pause of everything. The engine keeps the voices, buses and
// fades; a backend only moves samples. Backends: OpenAL (desktop device, loopback rendering,
// the web page's Web Audio through emscripten) and the null backend (no sound, counts voices).
#pragma once
#include <cstddef>
#include <cstdint>

namespace swell {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Mono 16-bit samples; returns a buffer id > 0, or 0 when the device refused it.
    virtual int CreateBuffer(const int16_t* samples, size_t frames, int sampleRate) = 0;
    // Sources are numbered 0..SourceCount()-1 and made when the backend opens.
    virtual int SourceCount() const = 0;
    virtual void Start(int source, int buffer, bool loop, float gain, float pitch) = 0;
    virtual void Set(int source, float gain, float pitch) = 0;
    virtual void Stop(int source) = 0;
    // False once a one-shot has played to its end (or was stopped).
    virtual bool IsPlaying(int source) = 0;
    virtual void SetPaused(bool paused) = 0;
    // Audio time moves on by `seconds` of the run's frames. A loopback backend renders that
    // much into its sink here; a device plays on its own clock and ignores it.
    virtual void Advance(double seconds) = 0;
};

}  // namespace swell
