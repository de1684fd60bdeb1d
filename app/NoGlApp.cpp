// The window and the screenshot in a build without the GL backend (SWELL_BUILD_GL off, as
// in the fuzzing build): both say so and fail; the headless runner works as ever.
#include <ostream>

#include "app/ScreenshotCommand.h"
#include "app/WindowApp.h"

namespace swell {

bool CanOpenWindow() { return false; }

int RunWindow(const WindowOptions&, std::ostream& err) {
    err << "swell: this build has no window (built without the GL backend); run `swell --headless`\n";
    return 2;
}

int RunScreenshot(const ScreenshotOptions&, std::ostream&, std::ostream& err) {
    err << "swell: this build has no renderer (built without the GL backend)\n";
    return 2;
}

}  // namespace swell
