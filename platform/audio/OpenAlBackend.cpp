/*
 * Plays mono clips on OpenAL sources, either on the default device or on a loopback device whose
 * output is pulled into a sink. Both ways of opening go through MakeContext, which builds the
 * context and its fixed set of sources, and yield null if a step fails. CreateBuffer gives out
 * 1-based ids that Start turns back into OpenAL names. Start, Stop and SetPaused share
 * heldByPause_, so resuming touches just the sources that a pause holds. On loopback, audio moves
 * forward through Advance alone.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <AL/alext.h>
#endif

#include <cmath>

#include "platform/audio/AudioSink.h"

#ifdef __EMSCRIPTEN__
// Browsers start a page's audio suspended until a user gesture. This resumes it on every kind
// of gesture a browser counts (a touch counts at its end); the first touch starts the sound
// and still reaches the game, since nothing here stops it.
// clang-format off
EM_JS(void, ResumeOnGesture, (), {
    var resume = function () {
        for (var id in AL.contexts) {
            var ctx = AL.contexts[id];
            if (ctx && ctx.audioCtx && ctx.audioCtx.state === 'suspended') ctx.audioCtx.resume();
        }
    };
    ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
        // Listening in the capture phase runs this before handlers on the page's elements, so one
        // that stops propagation there can't keep the audio suspended.
        document.addEventListener(type, resume, true);
    });
});
// clang-format on
#endif

namespace swell {

namespace {

constexpr size_t kBlockFrames = 1024;

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(std::string& error) {
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    b->device_ = alcOpenDevice(nullptr);
    if (!b->device_) {
        error = "no audio output device";
        return nullptr;
    }
    // On failure b goes out of scope and its destructor closes the device opened above.
    if (!b->MakeContext(nullptr, error)) return nullptr;
#ifdef __EMSCRIPTEN__
    ResumeOnGesture();
#endif
    return b;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(AudioSink& sink, int sampleRate, std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)sink;
    (void)sampleRate;
    error = "no loopback rendering in this build";
    return nullptr;
#else
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no ALC_SOFT_loopback";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) {
        error = "OpenAL loopback functions missing";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    b->device_ = open(nullptr);
    if (!b->device_) {
        error = "OpenAL loopback device did not open";
        return nullptr;
    }
    // Float stereo without HRTF or limiter: the render is a plain sum of the voices, the
    // same on every machine.
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                              ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                              ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    if (!b->MakeContext(attributes, error)) return nullptr;
    // A set sink_ is what marks the backend as loopback: Advance returns at once without it.
    b->sink_ = &sink;
    b->render_ = reinterpret_cast<void*>(render);
    b->sampleRate_ = sampleRate;
    b->block_.assign(kBlockFrames * 2, 0.0f);
    return b;
#endif
}

bool OpenAlBackend::MakeContext(const int* attributes, std::string& error) {
    context_ = alcCreateContext(Dev(device_), attributes);
    if (!context_ || !alcMakeContextCurrent(static_cast<ALCcontext*>(context_))) {
        error = "OpenAL context could not be made";
        return false;
    }
    alDistanceModel(AL_NONE);
    sources_.assign(kSources, 0);
    alGenSources(kSources, sources_.data());
    if (alGetError() != AL_NO_ERROR) {
        // The names were not generated, so the list is emptied to keep the destructor from
        // deleting them.
        sources_.clear();
        error = "OpenAL sources could not be made";
        return false;
    }
    for (unsigned s : sources_) {
        // A relative source at the origin sits on the listener, wherever the listener is.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
    }
    heldByPause_.assign(sources_.size(), false);
    return true;
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
// first, and a device can't be closed while it still has a context. The null checks let this also
// clean up after an open that failed halfway.
OpenAlBackend::~OpenAlBackend() {
    if (context_) {
        if (!sources_.empty()) {
            alSourceStopv(ALsizei(sources_.size()), sources_.data());
            alDeleteSources(ALsizei(sources_.size()), sources_.data());
        }
        if (!buffers_.empty()) alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(Dev(device_));
}

int OpenAlBackend::CreateBuffer(const int16_t* samples, size_t frames, int sampleRate) {
    ALuint b = 0;
    // Clears any older error, so the check below judges this upload alone.
    alGetError();
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, samples, ALsizei(frames * sizeof(int16_t)), sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        if (b) alDeleteBuffers(1, &b);
        return 0;
    }
    buffers_.push_back(b);
    // The id is the position plus one, leaving 0 free to mean failure; entries are not removed
    // while the backend lives, so ids stay valid.
    return int(buffers_.size());
}

void OpenAlBackend::Start(int source, int buffer, bool loop, float gain, float pitch) {
    const ALuint s = sources_[size_t(source)];
    // OpenAL rejects a new AL_BUFFER on a source that is playing or paused, so a reused source is
    // stopped first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, ALint(buffers_[size_t(buffer - 1)]));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, pitch);
    alSourcePlay(s);
    // Playing and then pausing leaves the source in AL_PAUSED, so IsPlaying already reports it and
    // SetPaused(false) will start it.
    heldByPause_[size_t(source)] = paused_;
    if (paused_) alSourcePause(s);
}

void OpenAlBackend::Set(int source, float gain, float pitch) {
    const ALuint s = sources_[size_t(source)];
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, pitch);
}

void OpenAlBackend::Stop(int source) {
    alSourceStop(sources_[size_t(source)]);
    // Without this, the end of a pause would play the stopped source again.
    heldByPause_[size_t(source)] = false;
}

bool OpenAlBackend::IsPlaying(int source) {
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[size_t(source)], AL_SOURCE_STATE, &state);
    // A paused source still counts, so a pause doesn't make its voice look finished.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlBackend::SetPaused(bool paused) {
    // A second pause would find the sources AL_PAUSED rather than AL_PLAYING and clear their
    // marks, and nothing would resume later.
    if (paused == paused_) return;
    paused_ = paused;
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (paused) {
            ALint state = AL_STOPPED;
            alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
            heldByPause_[i] = state == AL_PLAYING;
            if (heldByPause_[i]) alSourcePause(sources_[i]);
        } else if (heldByPause_[i]) {
            heldByPause_[i] = false;
            alSourcePlay(sources_[i]);
        }
    }
}

void OpenAlBackend::Advance(double seconds) {
#ifndef __EMSCRIPTEN__
    if (!sink_) return;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_);
    // The carry keeps rounding from drifting: at 22050 Hz, steps of 1/60 s want 367.5 frames, so
    // one call renders 367 and the next 368.
    const double want = seconds * sampleRate_ + carry_;
    size_t frames = size_t(std::floor(want));
    carry_ = want - double(frames);
    while (frames > 0) {
        // Long steps are split to fit block_: 2500 frames go out as 1024, 1024 and 452.
        const size_t n = frames < kBlockFrames ? frames : kBlockFrames;
        render(Dev(device_), block_.data(), ALCsizei(n));
        sink_->Write(block_.data(), n);
        frames -= n;
    }
#else
    (void)seconds;
#endif
}

}  // namespace swell
