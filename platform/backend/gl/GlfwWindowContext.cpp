// A GLFW window: GL 3.3 core on the desktop, GL ES 3.0 (WebGL 2) under emscripten, where
// the window is the page's canvas. Frames draw to the default framebuffer.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <utility>

#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/GlContext.h"

namespace swell::gl {
namespace {

// glfwGetError exists from GLFW 3.3 on, hence the version check; with older headers the result is
// just `what`. Otherwise GLFW's own description follows after a colon. Reading the error also
// clears it, so call this once, straight after the call that failed.
std::string GlfwErrorText(const char* what) {
    std::string text = what;
#if GLFW_VERSION_MAJOR > 3 || (GLFW_VERSION_MAJOR == 3 && GLFW_VERSION_MINOR >= 3)
    const char* detail = nullptr;
    if (glfwGetError(&detail) != GLFW_NO_ERROR && detail) text += std::string(": ") + detail;
#endif
    return text;
}

class GlfwWindowContext final : public GlContext {
public:
    // The window has to go before glfwTerminate, which invalidates any window handle still left.
    // This also runs after a failed Open, when window_ is still null.
    ~GlfwWindowContext() override {
        if (window_) glfwDestroyWindow(window_);
        glfwTerminate();
    }

    bool Open(const GlContextDef& def, std::string& error) {
        if (!glfwInit()) {
            error = GlfwErrorText("cannot initialise GLFW (no display?)");
            return false;
        }
#if defined(__EMSCRIPTEN__)
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
#else
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
#endif
        // Hints are read by glfwCreateWindow, so they must all be set before it.
        glfwWindowHint(GLFW_RESIZABLE, def.resizable ? GLFW_TRUE : GLFW_FALSE);
        // One sample is no multisampling, so 0 and 1 both ask for 0, while 4 stays 4.
        glfwWindowHint(GLFW_SAMPLES, def.samples > 1 ? def.samples : 0);
        window_ = glfwCreateWindow(def.width, def.height, def.title.c_str(), nullptr, nullptr);
        if (!window_) {
            error = GlfwErrorText("cannot open a GL 3.3 window");
            return false;
        }
        glfwMakeContextCurrent(window_);
        // The swap interval belongs to the current context, so this must follow
        // glfwMakeContextCurrent.
        glfwSwapInterval(def.vsync ? 1 : 0);
        return true;
    }

    void BeginFrame() override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The size is asked for afresh each frame, so a resized window gets a matching viewport.
        glViewport(0, 0, Width(), Height());
    }
    void EndFrame() override { glfwSwapBuffers(window_); }
    Image ReadPixels() override {
        // Read before EndFrame: the back buffer's content is undefined once it has been swapped.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return ReadFramebuffer(Width(), Height());
    }
    int Width() const override { return FramebufferSize().first; }
    int Height() const override { return FramebufferSize().second; }
    bool Resize(int width, int height, std::string&) override {
        // GLFW takes this size in screen coordinates, while Width and Height report framebuffer
        // pixels. On a display scaled by two, asking for 800 x 600 can give 1600 x 1200.
        glfwSetWindowSize(window_, width, height);
        return true;
    }
#if defined(__EMSCRIPTEN__)
    bool IsGles() const override { return true; }
#else
    bool IsGles() const override { return false; }
#endif
    GLFWwindow* Window() const override { return window_; }
    bool ShouldClose() const override { return glfwWindowShouldClose(window_); }
    void PollEvents() override { glfwPollEvents(); }
    bool IsFocused() const override { return glfwGetWindowAttrib(window_, GLFW_FOCUSED) != 0; }

private:
    std::pair<int, int> FramebufferSize() const {
        int w = 0, h = 0;
        glfwGetFramebufferSize(window_, &w, &h);
        return {w, h};
    }
    GLFWwindow* window_ = nullptr;
};

}  // namespace

std::unique_ptr<GlContext> CreateWindowContext(const GlContextDef& def, std::string& error) {
    auto ctx = std::make_unique<GlfwWindowContext>();
    // On failure `error` is already filled in, and ctx's destructor undoes whatever part of Open
    // succeeded.
    if (!ctx->Open(def, error)) return nullptr;
    return ctx;
}

}  // namespace swell::gl
