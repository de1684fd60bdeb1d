/*
 * Runs the game in a GLFW window. RunWindow opens the services, sound and context, builds a
 * session with its view, and hangs both view and services off the window's user pointer for the
 * callbacks. Each pass of the loop polls events, which feed pointer, focus and size to the view,
 * then steps and draws one frame and presents it. Measured frame times steer the quality, and a
 * close request, a stop signal or the frame limit ends the loop. Teardown goes view, context,
 * services, and what could not be saved decides the exit status.
 */
#include "app/AudioOutput.h"
#include "app/WindowApp.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

#include "app/AdaptiveQuality.h"
#include "app/GameServices.h"
#include "app/GameView.h"
#include "app/HeadlessRunner.h"
#include "app/StopSignal.h"
#include "platform/device/Application.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/KeyValueStore.h"

namespace swell {

namespace {

// GLFW calls back with the window only; the view it drives hangs off the window's user pointer.
struct WindowState {
    // The pointers are borrowed from RunWindow, whose locals outlive the callbacks' use of them.
    GameView* view = nullptr;
    GameServices* services = nullptr;
    GLFWwindow* window = nullptr;
    // Whether the left button is down; cursor moves without it are not passed on.
    bool held = false;
};

WindowState* StateOf(GLFWwindow* w) { return static_cast<WindowState*>(glfwGetWindowUserPointer(w)); }

// The cursor in framebuffer pixels (window coordinates differ on scaled displays).
void CursorInPixels(GLFWwindow* w, float& x, float& y) {
    double cx = 0, cy = 0;
    glfwGetCursorPos(w, &cx, &cy);
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    // A cursor at 100 in a window 800 wide with a 1600 pixel framebuffer gives 200. The max keeps
    // a window of size zero from dividing by zero.
    x = float(cx) * float(fw) / float(std::max(ww, 1));
    y = float(cy) * float(fh) / float(std::max(wh, 1));
}

void OnMouseButton(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    WindowState* s = StateOf(w);
    if (!s) return;
    s->held = action == GLFW_PRESS;
    float x = 0, y = 0;
    CursorInPixels(w, x, y);
    s->view->SetPointer(s->held, x, y);
}

void OnCursor(GLFWwindow* w, double, double) {
    WindowState* s = StateOf(w);
    if (!s || !s->held) return;
    float x = 0, y = 0;
    CursorInPixels(w, x, y);
    s->view->SetPointer(true, x, y);
}

void OnFocus(GLFWwindow* w, int focused) {
    WindowState* s = StateOf(w);
    if (!s) return;
    // Losing focus drops the press, so cursor moves after it are not taken for a drag; regaining
    // focus does not bring it back.
    s->held = s->held && focused;
    s->view->SetFocused(focused == GLFW_TRUE);
    // A phone may end an app that lost its focus without another word: write out now.
    if (!focused) s->services->Flush();
}

void OnFramebufferSize(GLFWwindow* w, int width, int height) {
    if (WindowState* s = StateOf(w)) s->view->Resize(width, height);
}

void OnKey(GLFWwindow* w, int key, int, int action, int) {
    WindowState* s = StateOf(w);
    // Only the first press toggles the overlay; key repeats arrive with another action and are
    // ignored.
    if (s && key == GLFW_KEY_F3 && action == GLFW_PRESS) {
        GameView* v = s->view;
        v->SetStatsVisible(!v->StatsVisible());
    }
}

}  // namespace

// Tries it for real: a small window is made and goes away again on return. The error text is
// dropped, as the caller only gets yes or no.
bool CanOpenWindow() {
    std::string error;
    auto ctx = gl::GlContext::Create({.kind = gl::GlContextKind::Window, .width = 64, .height = 64, .title = "swell check",
                                      .resizable = false, .samples = 0},
                                     error);
    return ctx != nullptr;
}

int RunWindow(const WindowOptions& options, std::ostream& err) {
    GameServices services;
    std::string error;
    // May still be empty when no default folder exists. The game then runs anyway, with
    // nowhereToSave telling the services so.
    const std::string dataDir = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    if (dataDir.empty())
        err << "swell: there is no per-user data folder (XDG_DATA_HOME and HOME are unset or not absolute paths): "
               "this game's progress will not be saved; give --data DIR to keep it\n";
    if (!services.Open({.dataDir = dataDir, .ads = true, .nowhereToSave = dataDir.empty()}, error)) {
        err << "swell: " << error << "\n";
        return services.FolderInUse() ? 0 : 1;   // the game is already open: nothing went wrong
    }
    AudioOutput audio;
    // The outcome is not looked at, so the game goes on whether or not a device opened.
    audio.OpenDevice();
    auto context = gl::GlContext::Create({.kind = gl::GlContextKind::Window, .width = options.width,
                                          .height = options.height, .title = "swell", .samples = options.samples},
                                         error);
    if (!context) {
        err << "swell: " << error << "\n";
        return 1;
    }
    {
        // Session and view live in this block so that they are gone before the context is reset
        // below.
        GameSession session;
        GameView view(*context, session, services.Ads());
        if (!view.Create(error)) {
            err << "swell: " << error << "\n";
            return 1;
        }
        view.SetStatsVisible(options.stats);
        WindowState state{.view = &view, .services = &services, .window = context->Window()};
        GLFWwindow* w = state.window;
        // Set before the callbacks are installed, so that they find the state from their first
        // call.
        glfwSetWindowUserPointer(w, &state);
        glfwSetMouseButtonCallback(w, OnMouseButton);
        glfwSetCursorPosCallback(w, OnCursor);
        glfwSetWindowFocusCallback(w, OnFocus);
        glfwSetFramebufferSizeCallback(w, OnFramebufferSize);
        glfwSetKeyCallback(w, OnKey);

        AdaptiveQuality quality({.enabled = options.adaptiveQuality});
        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        // Differs from an ordinary swap count, so the first pass sets the interval.
        int vsync = -1;
        // Also clears an earlier request, which would otherwise end the loop before its first
        // frame.
        WatchStopSignals();
        for (int frame = 0; !context->ShouldClose() && !StopRequested() && (options.frames <= 0 || frame < options.frames);
             ++frame) {
            // The game asks for a frame rate and vsync (60 fps without vsync): honour both.
            if (Application::VSyncCount() != vsync) {
                vsync = Application::VSyncCount();
                glfwSwapInterval(vsync);
            }
            // The callbacks run in here, ahead of Step, so input takes effect in the frame about
            // to be made.
            context->PollEvents();
            const Clock::time_point now = Clock::now();
            const float seconds = std::chrono::duration<float>(now - last).count();
            last = now;
            // Frames without focus are left out, so that their timing does not sway the quality.
            // The raw time is used here, while Step gets one made fit by FrameSecondsFor.
            if (view.Focused()) quality.AddFrame(seconds);
            ParticleSystem::SetBudget01(quality.ParticleBudget());
            view.SetRenderScale(quality.Scale());
            view.Step(GameView::FrameSecondsFor(seconds));
            context->EndFrame();
            if (vsync == 0 && Application::TargetFrameRate() > 0) {
                const auto budget = std::chrono::duration<double>(1.0 / Application::TargetFrameRate());
                // The wait counts from the start of this frame, so work is part of the budget: at
                // 60 fps, 5 ms of work leaves about 11.7 ms to sleep, and a frame over budget does
                // not wait.
                std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(budget));
            }
        }
        // The window outlives state, so the pointer is cleared first; a callback during teardown
        // then finds null and returns.
        glfwSetWindowUserPointer(w, nullptr);
    }
    context.reset();
    // Closing comes before NotSaved is read, so that the final writes are covered by the exit
    // status.
    services.Close();
    if (services.NotSaved().empty()) return 0;
    err << "swell: not saved: " << services.NotSaved() << "\n";
    return 1;
}

}  // namespace swell
