// Adaptive quality: picks the render scale and the particle budget from measured frame
// times, so a slow device holds its frame rate and a fast one keeps full detail.
// - The pixel ratio is capped first (a 3x phone renders at `maxPixelRatio` at most); the
//   render scale then multiplies the capped ratio, between `minScale` and 1.
// - Frames are judged in windows of `windowSeconds`: a window whose median frame time is
//   above `slowFrameSeconds` lowers the scale, by one `step` when it is a little slow and in
//   proportion when it is far off (a median twice the threshold halves the scale, down to
//   `maxStepDown` in one window), so a slow phone reaches its scale in a few seconds instead
//   of a dozen; `fastWindows` windows in a row below `fastFrameSeconds` raise it one step.
//   The gap between the two thresholds and the run of fast windows are the hysteresis: the
//   scale settles instead of flickering.
// - The particle budget (0..1 of each system's maximum) follows the scale from 1 at full
//   scale to `minParticleBudget` at `minScale`.
// Off (`enabled` false: the desktop window's default) the scale stays 1 and the ratio
// uncapped. Time is passed in; nothing here reads a clock.
#pragma once
#include <vector>

namespace swell {

struct AdaptiveQualityDef {
    bool enabled = false;
    float maxPixelRatio = 2.0f;        // device pixels per CSS pixel at most
    float minScale = 0.35f;            // of the capped pixel ratio
    float step = 0.85f;                // scale factor of one step down (its inverse up)
    float maxStepDown = 0.5f;          // the smallest factor one slow window applies
    float windowSeconds = 1.0f;        // frames judged together
    float slowFrameSeconds = 1.0f / 32;   // a median above this lowers the scale
    float fastFrameSeconds = 1.0f / 50;   // medians below this raise it...
    int fastWindows = 3;                  // ...after this many windows in a row
    float minParticleBudget = 0.25f;
};

class AdaptiveQuality {
public:
    explicit AdaptiveQuality(const AdaptiveQualityDef& def = {});

    // One drawn frame took `seconds` (wall clock, from the previous frame). Returns true
    // when the scale changed.
    bool AddFrame(float seconds);
    // Forgets the frames seen so far (after a stall, a resize or a lost context).
    void Restart();

    float Scale() const { return scale_; }
    // The device pixel ratio to render at for a display of `devicePixelRatio`.
    float PixelRatio(float devicePixelRatio) const;
    float ParticleBudget() const;
    const AdaptiveQualityDef& Def() const { return def_; }

private:
    AdaptiveQualityDef def_;
    float scale_ = 1;
    float windowElapsed_ = 0;
    int fastRun_ = 0;
    std::vector<float> window_;
};

}  // namespace swell
