/*
 * Streams float samples into a 16-bit PCM WAV file and reads such files back into floats. Open
 * writes a header with zero sizes, Write converts and appends block by block, and Close returns to
 * the start to put in the real sizes. Write errors are gathered in failed_ and reported by Close.
 * ReadWav loads the whole file, then walks its chunks until it has a format followed by data.
 */
#include "platform/audio/WavFile.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace swell {

namespace {

// Writes the low byte first, as WAV requires, whatever the byte order of the machine.
void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (unsigned char)(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
}
uint32_t Get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

void Header(unsigned char (&h)[44], int rate, int channels, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // This size leaves out the first 8 bytes of the 44-byte header, hence 36: 200 bytes of samples
    // give 236.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);   // PCM
    Put16(h + 22, uint16_t(channels));
    Put32(h + 24, uint32_t(rate));
    Put32(h + 28, uint32_t(rate * channels * 2));
    Put16(h + 32, uint16_t(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

}  // namespace

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string& error) {
    // Reopening finishes the previous file first, so its header gets its sizes and its handle is
    // released.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "can't write " + path + ": " + std::strerror(errno);
        return false;
    }
    channels_ = channels;
    sampleRate_ = sampleRate;
    frames_ = clipped_ = 0;
    failed_ = false;
    unsigned char h[44];
    Header(h, sampleRate, channels, 0);
    // A failed header write doesn't fail Open; it shows up in the result of Close.
    failed_ = std::fwrite(h, 1, sizeof h, file_) != sizeof h;
    return true;
}

void WavWriter::Write(const float* frames, size_t count) {
    if (!file_) return;
    // Counts samples, not frames: 10 stereo frames are 20.
    size_t left = count * size_t(channels_);
    const size_t block = sizeof chunk_ / sizeof chunk_[0];
    while (left > 0) {
        const size_t n = left < block ? left : block;
        for (size_t i = 0; i < n; ++i) {
            float v = frames[i];
            // Clamping must come before the conversion, since a larger value would not fit in
            // int16_t. Each channel's sample is counted separately.
            if (v > 1.0f || v < -1.0f) {
                ++clipped_;
                v = v > 0 ? 1.0f : -1.0f;
            }
            // For example, 0.5 becomes 16383.5 and rounds to 16384.
            chunk_[i] = int16_t(std::lround(v * 32767.0f));
        }
        failed_ |= std::fwrite(chunk_, sizeof(int16_t), n, file_) != n;
        frames += n;
        left -= n;
    }
    frames_ += (long long)count;
}

bool WavWriter::Close() {
    // A repeated call, such as the destructor's after an explicit Close, just returns the earlier
    // result.
    if (!file_) return !failed_;
    unsigned char h[44];
    Header(h, sampleRate_, channels_, uint32_t(frames_ * channels_ * 2));
    std::fseek(file_, 0, SEEK_SET);
    failed_ |= std::fwrite(h, 1, sizeof h, file_) != sizeof h;
    // fclose flushes what is still buffered, so a full disk may first show here.
    failed_ |= std::fclose(file_) != 0;
    file_ = nullptr;
    return !failed_;
}

bool ReadWav(const std::string& path, WavData& out, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "can't read " + path;
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) {
        error = path + " is not a WAV file";
        return false;
    }
    // Cleared only once the file is known to be a WAV; earlier failures leave the caller's data as
    // it was.
    out = {};
    size_t pos = 12;
    bool haveFormat = false;
    while (pos + 8 <= bytes.size()) {
        const uint32_t size = Get32(&bytes[pos + 4]);
        const size_t body = pos + 8;
        // Comparing with the bytes that remain avoids overflow in body + size; the loop condition
        // keeps body within the file. A chunk running past the end stops the walk and ends in the
        // error below.
        if (size > bytes.size() - body) break;
        if (!std::memcmp(&bytes[pos], "fmt ", 4) && size >= 16) {
            if (Get16(&bytes[body]) != 1 || Get16(&bytes[body + 14]) != 16) {
                error = path + ": only 16-bit PCM is read";
                return false;
            }
            out.channels = Get16(&bytes[body + 2]);
            out.sampleRate = int(Get32(&bytes[body + 4]));
            haveFormat = out.channels > 0;
        } else if (!std::memcmp(&bytes[pos], "data", 4) && haveFormat) {
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = float(int16_t(Get16(&bytes[body + 2 * i]))) / 32767.0f;
            return true;
        }
        // Chunks are padded to an even length: one of 5 bytes moves pos on by 8 + 5 + 1 = 14.
        pos = body + size + (size & 1);
    }
    error = path + ": no format or data chunk";
    return false;
}

}  // namespace swell
