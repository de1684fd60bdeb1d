#include "menus/ScreenResolution.h"

#include <cmath>
#include <exception>
#include <optional>

#include "platform/device/AndroidBridge.h"
#include "platform/device/Screen.h"

namespace swell {

namespace {

constexpr int kTargetHeight = 1280;
constexpr int kFirstUnscaledApiLevel = 28;

// The device's API level through the Android bridge, asked once per process (the answer cannot
// change while the game runs, and a failed lookup costs an exception per level); none without
// the bridge.
std::optional<int> BuildVersion() {
    static const std::optional<int> level = []() -> std::optional<int> {
        try {
            return AndroidJavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT");
        } catch (const AndroidJavaException&) {
            return std::nullopt;
        }
    }();
    return level;
}

}  // namespace

void ScreenResolution::ResetForTests() {
    isSetted = false;
    readApiLevel = nullptr;
}

void ScreenResolution::ScaledResolution(int w, int h, int targetHeight, int& outW, int& outH) {
    outW = h > 0 ? int(std::ceil(double(w) / double(h) * double(targetHeight))) : w;
    outH = targetHeight;
}

void ScreenResolution::OnStart() {
    if (isSetted) return;
    std::optional<int> apiLevel;
    if (readApiLevel) {
        try {
            apiLevel = readApiLevel();
        } catch (...) {
        }
    } else {
        apiLevel = BuildVersion();
    }
    if (!apiLevel) return;   // no Android bridge here: leave the resolution alone
    if (*apiLevel >= kFirstUnscaledApiLevel) return;
    // The current rendering size: the display's until a resolution was set.
    const int w = Screen::RenderWidth() > 0 ? Screen::RenderWidth() : Screen::Width();
    const int h = Screen::RenderHeight() > 0 ? Screen::RenderHeight() : Screen::Height();
    int newW = 0, newH = 0;
    ScaledResolution(w, h, kTargetHeight, newW, newH);
    Screen::SetResolution(newW, newH);
    isSetted = true;
}

}  // namespace swell
