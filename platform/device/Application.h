// The device: frame rate and vsync wishes, opening a web address, network reachability.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/ContextValue.h"

namespace swell {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    // Kept per running game in its engine context (platform/core/ContextValue.h).
    struct PerGame {
        int targetFrameRate_ = -1;
        int vSyncCount_ = 1;
        int override_ = -1;
        std::string lastOpened_;
        std::string urlOpener = "xdg-open";
        bool recordOnly = false;
    };

    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static int VSyncCount() { return vSyncCount_; }
    static void SetVSyncCount(int n) { vSyncCount_ = n < 0 ? 0 : n; }

    // Opens an http(s) address in the user's browser. No shell: the opener is spawned with
    // the address as its one argument (a space in it goes as %20), and a thread of its own
    // waits for it, so no finished opener is left behind as a zombie. Other schemes and
    // control characters are refused. Returns false (and logs) when refused or when the
    // opener could not start.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // The program that opens addresses (looked up on PATH); tests put their own in.
    static constexpr ContextValue<&PerGame::urlOpener> urlOpener{};
    static const std::string& LastOpenedUrl() { return lastOpened_; }
    // Tests and headless runs record the address instead of starting a browser.
    static constexpr ContextValue<&PerGame::recordOnly> recordOnly{};

    // Whether a network other than loopback is up; an override wins when set.
    static NetworkReachability InternetReachability();
    static void OverrideReachability(NetworkReachability r) { override_ = int(r); }
    static void ClearReachabilityOverride() { override_ = -1; }

    static bool IsMobilePlatform() { return false; }

private:
    static constexpr ContextValue<&PerGame::targetFrameRate_> targetFrameRate_{};
    static constexpr ContextValue<&PerGame::vSyncCount_> vSyncCount_{};
    static constexpr ContextValue<&PerGame::override_> override_{};
    static constexpr ContextValue<&PerGame::lastOpened_> lastOpened_{};
};

}  // namespace swell
