// swell-sounds OUT_DIR: writes every effect and music track the game makes at load as a mono
// 16-bit WAV file in OUT_DIR, to listen to and to measure (sox OUT_DIR/coin.wav -n stat).
// Each music track is written twice over ("<name>-twice.wav") so its seam can be heard.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/WavFile.h"
#include "sound/MusicComposer.h"
#include "sound/SoundDesign.h"

namespace {

bool Write(const std::filesystem::path& file, const swell::synth::Samples& s, int times) {
    swell::WavWriter wav;
    std::string error;
    if (!wav.Open(file.string(), swell::synth::kRate, 1, error)) {
        std::fprintf(stderr, "swell-sounds: %s\n", error.c_str());
        return false;
    }
    for (int i = 0; i < times; ++i) wav.Write(s.data(), s.size());
    const bool ok = wav.Close();
    std::printf("%s: %.2f s%s\n", file.string().c_str(), double(s.size() * size_t(times)) / swell::synth::kRate,
                ok ? "" : " (write failed)");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace swell;
    if (argc != 2) {
        std::fprintf(stderr, "usage: swell-sounds OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    bool ok = true;
    for (size_t i = 0; i < size_t(Cue::Count); ++i)
        ok &= Write(out / (std::string(kCueNames[i]) + ".wav"), MakeCue(Cue(i)), 1);
    for (size_t i = 0; i < size_t(Track::Count); ++i) {
        const synth::Samples s = ComposeTrack(Track(i));
        ok &= Write(out / (std::string(kTrackNames[i]) + ".wav"), s, 1);
        ok &= Write(out / (std::string(kTrackNames[i]) + "-twice.wav"), s, 2);
    }
    return ok ? 0 : 1;
}
