/*
 * Checks a web address, records it with its spaces escaped, then hands it to the browser or,
 * outside the web build, to a spawned opener process. A refused address leaves the previous record
 * untouched, and recordOnly stops after recording. Reachability is answered by the override first,
 * then by the browser or the list of network interfaces.
 */
#include "platform/device/Application.h"

#include "platform/core/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <cerrno>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
extern char** environ;
#endif

namespace swell {

bool Application::IsOpenableUrl(std::string_view url) {
    if (url.substr(0, 8) != "https://" && url.substr(0, 7) != "http://") return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;   // no control characters
    // Measured before OpenURL turns each space into three characters, so the recorded address can
    // be longer than 2047.
    return url.size() < 2048;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL refused an address that is not a plain http(s) address");
        return false;
    }
    std::string& lastOpened = lastOpened_;
    lastOpened.clear();
    for (char c : url) {
        if (c == ' ') lastOpened += "%20";
        else lastOpened += c;
    }
    if (recordOnly) return true;
#if defined(__EMSCRIPTEN__)
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, lastOpened.c_str());
    return true;
#else
    std::string opener = urlOpener.get();
    std::string arg = lastOpened;
    char* argv[] = {opener.data(), arg.data(), nullptr};
    pid_t pid;
    // The result is an error number, not -1 with errno; zero says only that the opener started,
    // not that a page appeared.
    if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Error("OpenURL: could not start " + opener);
        return false;
    }
    // Reaped off the frame: the opener usually hands off and ends at once, but may not.
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

NetworkReachability Application::InternetReachability() {
    // Unset is -1, so an override of NotReachable, which is 0, still counts.
    if (override_ >= 0) return NetworkReachability(int(override_));
#if defined(__EMSCRIPTEN__)
    int online = EM_ASM_INT({ return navigator.onLine ? 1 : 0; });
    return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK))
            up = true;
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#endif
}

}  // namespace swell
