// `swell` with no mode flag: the game in a 720 x 1280 resizable desktop window (GLFW,
// GL 3.3 core). Mouse button 1 is the primary pointer; F3 toggles the draw-call overlay;
// losing the window's focus pauses the game. Frames step at the measured frame time
// through the same session loop the headless runner uses. The data folder (progress store,
// analytics) is options.dataDir, or the per-user data folder.
#pragma once
#include <iosfwd>
#include <string>

namespace swell {

struct WindowOptions {
    std::string dataDir;   // empty: DefaultDataFolder()
    bool stats = false;    // start with the draw-call overlay shown
    int width = 720, height = 1280;
    int frames = 0;        // stop after this many frames (0: until the window closes)
    int samples = 4;       // multisampling
    // Adaptive quality (app/AdaptiveQuality.h), off by default: the particle budget follows
    // the measured frame time.
    bool adaptiveQuality = false;
};

int RunWindow(const WindowOptions& options, std::ostream& err);
// Whether a window can be opened here (a display and GL 3.3); used by `make play`.
bool CanOpenWindow();

}  // namespace swell
