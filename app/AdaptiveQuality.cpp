/*
 * Turns a stream of frame times into one scale, from which the pixel ratio and the particle budget
 * are computed on demand. AddFrame gathers a window, reduces it to its median and moves the scale.
 * Restart drops the partial window and the run of fast ones but keeps the scale already reached.
 */
#include "app/AdaptiveQuality.h"

#include <algorithm>

namespace swell {

AdaptiveQuality::AdaptiveQuality(const AdaptiveQualityDef& def) : def_(def) { window_.reserve(128); }

void AdaptiveQuality::Restart() {
    window_.clear();
    windowElapsed_ = 0;
    fastRun_ = 0;
}

bool AdaptiveQuality::AddFrame(float seconds) {
    if (!def_.enabled || !(seconds > 0)) return false;
    window_.push_back(seconds);
    windowElapsed_ += seconds;
    if (windowElapsed_ < def_.windowSeconds) return false;
    auto mid = window_.begin() + std::ptrdiff_t(window_.size() / 2);
    std::nth_element(window_.begin(), mid, window_.end());
    const float median = *mid;
    window_.clear();
    windowElapsed_ = 0;
    const float before = scale_;
    if (median > def_.slowFrameSeconds) {
        // With the default thresholds a median of 1/30 s gives 0.94, cut to 0.85, so a slow window
        // costs at least one full step until minScale stops it.
        const float factor = std::clamp(def_.slowFrameSeconds / median, def_.maxStepDown, def_.step);
        scale_ = std::max(def_.minScale, scale_ * factor);
    } else if (median < def_.fastFrameSeconds) {
        if (++fastRun_ >= def_.fastWindows) {
            scale_ = std::min(1.0f, scale_ / def_.step);
            fastRun_ = 0;
        }
        // Returns before the reset below, so the run survives from one fast window to the next.
        return scale_ != before;
    }
    fastRun_ = 0;
    return scale_ != before;
}

float AdaptiveQuality::PixelRatio(float devicePixelRatio) const {
    if (!def_.enabled) return devicePixelRatio;
    return std::min(devicePixelRatio, def_.maxPixelRatio) * scale_;
}

float AdaptiveQuality::ParticleBudget() const {
    if (!def_.enabled || def_.minScale >= 1) return 1;
    const float t = std::clamp((scale_ - def_.minScale) / (1 - def_.minScale), 0.0f, 1.0f);
    return def_.minParticleBudget + (1 - def_.minParticleBudget) * t;
}

}  // namespace swell
