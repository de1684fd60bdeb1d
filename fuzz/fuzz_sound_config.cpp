// The sounds' levels asset reader: any text gives levels inside their ranges (the defaults for
// a bad field), at most one error line, and that line names the file.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "sound/SoundConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace swell;
    using namespace swell::fuzz;
    MemoryLogSink& log = QuietLog();
    const SoundConfig c = ParseSoundConfig(std::string(AsText(data, size)), "sounds.json");
    auto in = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
    Check(in(c.effectsVolume, 0, 1) && in(c.musicVolume, 0, 1) && in(c.adDuck, 0, 1), "a bus level out of range");
    Check(in(c.musicFadeSeconds, 0, 10) && in(c.coinArcGapSeconds, 0, 5) && in(c.coinPitchStep, 0, 12), "a time out of range");
    for (const CueLevel& l : c.cues) Check(in(l.gain, 0, 1) && in(l.pitch, 0.25f, 4), "a cue level out of range");
    CheckErrorLines(log, "sounds.json", 1);
    return 0;
}
