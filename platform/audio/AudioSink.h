// Where a loopback backend puts what it renders: interleaved stereo float frames.
#pragma once
#include <cstddef>

namespace swell {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Write(const float* stereo, size_t frames) = 0;
};

}  // namespace swell
