// Draws what the local ad network puts on screen (platform/ads/AdOverlay.h) over the game's
// UI: the banner at its rect on its own background (opaque white unless set), and the
// full-screen overlay: an interstitial or rewarded ad with its countdown and close control,
// or the mediation debugger's rows. Rects are the models' normalised screen rects, so
// what is drawn is exactly what LocalAdNetwork::HandleTap hit-tests. Its icons are pictures
// the game registered (platform/ui/SpriteRegistry.h); left at the plain rectangle they draw
// as one.
#pragma once
#include "platform/ads/AdOverlay.h"
#include "platform/backend/gl/UiBatch.h"

namespace swell::gl {

struct AdOverlayIcons {
    SpriteId video;   // on the ad's card
    SpriteId disc;    // the close control's button
    SpriteId cross;   // on the button
    SpriteId ring;    // the countdown around it
};

void DrawAdBanner(UiBatch& ui, const BannerModel& banner, int width, int height);
void DrawAdOverlay(UiBatch& ui, const AdOverlay& overlay, int width, int height, const AdOverlayIcons& icons = {});

}  // namespace swell::gl
