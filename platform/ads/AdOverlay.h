// What the local ad network puts on screen, as plain state for the renderer to draw:
// the full-screen overlay (an interstitial, a rewarded ad or the mediation debugger) and
// the banner. Coordinates are normalised screen coordinates, x01 from the left edge and
// y01 from the top edge, both 0..1.
#pragma once
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"

namespace swell {

struct Rect01 {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    bool Contains(float x01, float y01) const { return x01 >= x && x01 <= x + w && y01 >= y && y01 <= y + h; }
};

enum class AdOverlayKind { None, Interstitial, Rewarded, MediationDebugger };

struct AdOverlay {
    AdOverlayKind kind = AdOverlayKind::None;
    std::string adUnitId;          // the placement's ad unit; empty for the debugger
    std::string title;
    float secondsLeft = 0.0f;      // countdown: until the close control (interstitial), until the reward (rewarded)
    bool closeAvailable = false;   // a rewarded ad can be closed early, forfeiting the reward
    bool rewardEarned = false;     // rewarded: watched to the end
    Rect01 closeRect{0.86f, 0.02f, 0.12f, 0.07f};   // top right
    std::vector<std::string> lines;                 // the debugger's rows
    bool IsOpen() const { return kind != AdOverlayKind::None; }
};

struct BannerModel {
    bool created = false;
    bool visible = false;          // shown and created
    std::string adUnitId;
    BannerPosition position = BannerPosition::BottomCenter;
    AdColor backgroundColor{};     // opaque white until set
    Rect01 rect{0.05f, 0.93f, 0.9f, 0.07f};
    std::string text = "Advertisement";
};

}  // namespace swell
