// Renders at a height of 1280 pixels on Android versions before 9 (API level 28), keeping
// the display's aspect ratio with the width rounded up: 1080 x 2340 becomes 591 x 1280.
// Done once per run, on the first frame of the first ScreenResolution that succeeds; when
// the API level cannot be read (as on every desktop), nothing changes and the next one tries
// again (the device's own bridge is asked once per process: its answer stays the same).
#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/ContextValue.h"

namespace swell {

class ScreenResolution final : public Behaviour<ScreenResolution> {
public:
    // Kept per running game (platform/core/ContextValue.h); the names read like statics.
    struct PerGame {
        bool isSetted = false;
        std::function<int()> readApiLevel;
    };
    static constexpr ContextValue<&PerGame::isSetted> isSetted{};   // the resolution was changed in this run

    // Reads the device's Android API level; throws when it cannot. Defaults to the Android
    // bridge (android.os.Build$VERSION.SDK_INT); tests replace it.
    static constexpr ContextValue<&PerGame::readApiLevel> readApiLevel{};

    void OnStart() override;

    // The rendering resolution for a w x h display at the target height (w rounded up).
    static void ScaledResolution(int w, int h, int targetHeight, int& outW, int& outH);
    static void ResetForTests();
};

}  // namespace swell
