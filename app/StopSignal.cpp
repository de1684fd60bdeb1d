/*
 * Notes SIGINT or SIGTERM in one flag that the frame loops poll, and can later end the process by
 * that same signal.
 */
#include "app/StopSignal.h"

#include <csignal>

namespace swell {

namespace {

volatile std::sig_atomic_t g_signal = 0;

void OnStopSignal(int signal) { g_signal = signal; }

}  // namespace

void WatchStopSignals() {
    g_signal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return g_signal != 0; }

void EndWithStopSignal() {
    const int signal = g_signal;
    if (!signal) return;
    // The default action has to be back first, or raise would only run OnStopSignal again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace swell
