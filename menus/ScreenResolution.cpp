#include "menus/ScreenResolution.h"

#include <cmath>
#include <exception>

#include "platform/device/AndroidBridge.h"
#include "platform/device/Screen.h"

namespace swell {

namespace {

constexpr int kTargetHeight = 1280;
constexpr int kFirstUnscaledApiLevel = 28;

int ReadBuildVersion() { return AndroidJavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT"); }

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
    int apiLevel = 0;
    try {
        apiLevel = readApiLevel ? readApiLevel() : ReadBuildVersion();
    } catch (...) {
        return;   // no Android bridge here: leave the resolution alone
    }
    if (apiLevel >= kFirstUnscaledApiLevel) return;
    // The current rendering size: the display's until a resolution was set.
    const int w = Screen::RenderWidth() > 0 ? Screen::RenderWidth() : Screen::Width();
    const int h = Screen::RenderHeight() > 0 ? Screen::RenderHeight() : Screen::Height();
    int newW = 0, newH = 0;
    ScaledResolution(w, h, kTargetHeight, newW, newH);
    Screen::SetResolution(newW, newH);
    isSetted = true;
}

}  // namespace swell
