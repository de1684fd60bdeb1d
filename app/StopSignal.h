// Ctrl+C (SIGINT) and a kill (SIGTERM) end the game like closing its window: the handler only
// notes the signal; the frame loops see StopRequested, stop, and the app writes the progress
// store and the analytics buffer before it goes. EndWithStopSignal then ends the process by
// the same signal, so whoever sent it sees it took effect.
#pragma once

namespace swell {

// Installs the handlers (once per process) and clears any earlier request.
void WatchStopSignals();
bool StopRequested();
// Ends the process by the signal that was caught; returns (doing nothing) when none was.
void EndWithStopSignal();

}  // namespace swell
