#include "platform/device/Application.h"

#include "platform/core/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace swell {

bool Application::IsOpenableUrl(std::string_view url) {
    if (url.substr(0, 8) != "https://" && url.substr(0, 7) != "http://") return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;   // no spaces or control characters
    return url.size() < 2048;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL refused an address that is not a plain http(s) address");
        return false;
    }
    lastOpened_ = std::string(url);
    if (recordOnly) return true;
#if defined(__EMSCRIPTEN__)
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, lastOpened_.c_str());
    return true;
#else
    const char* opener = "xdg-open";
    std::string arg = lastOpened_;
    char* argv[] = {const_cast<char*>(opener), arg.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        Log::Error("OpenURL: could not start xdg-open");
        return false;
    }
    // Reap it without blocking the frame: xdg-open returns quickly after handing off.
    int status;
    waitpid(pid, &status, WNOHANG);
    return true;
#endif
}

NetworkReachability Application::InternetReachability() {
    if (override_ >= 0) return NetworkReachability(override_);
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
