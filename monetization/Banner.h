// The banner placement: created once at the bottom centre on opaque white and kept for the
// run. Show does nothing while the device reports no network connection; the ad manager
// calls it once, at SDK start-up, so a banner missed offline is not shown later.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace swell {

class Banner final : public Behaviour<Banner> {
public:
    std::string bannerAdUnitId;   // empty: the settings' banner ad unit
    Event<> OnShow;               // raised by Show just before the SDK is asked to show it

    void InitializeBannerAds();
    void Show();
    void Hide();
};

}  // namespace swell
