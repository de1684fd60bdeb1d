// Where frames are drawn: a GLFW window (desktop GL 3.3 core; GL ES 3.0 / WebGL 2 under
// emscripten) or an offscreen EGL surfaceless context that draws into a framebuffer object
// (tests, screenshots; needs no X server). Both make their GL context current on the
// calling thread at creation, and the renderer is created after that.
//
// A frame: BeginFrame() binds the target and sets the viewport; draw; optionally
// ReadPixels() (before EndFrame, which presents the frame in a window).
#pragma once
#include <memory>
#include <string>

#include "platform/backend/gl/Image.h"

struct GLFWwindow;

namespace swell::gl {

enum class GlContextKind { Window, Offscreen };
enum class GlApiKind { Desktop, Gles };   // GL 3.3 core, or GL ES 3.0 (the web's API)

struct GlContextDef {
    GlContextKind kind = GlContextKind::Window;
    // Offscreen only: which API to ask EGL for. Gles renders desktop tests through the
    // shader variant the web build uses. Windows use Desktop, and Gles under emscripten.
    GlApiKind api = GlApiKind::Desktop;
    int width = 720;          // pixels: window client size, or offscreen target size
    int height = 1280;
    std::string title = "swell";
    bool resizable = true;    // window only
    bool vsync = true;        // window only
    int samples = 4;          // multisample anti-aliasing; 0 for none
};

class GlContext {
public:
    virtual ~GlContext() = default;
    // Null with `error` set when no context can be made (no display, no EGL, no GL 3.3).
    static std::unique_ptr<GlContext> Create(const GlContextDef& def, std::string& error);

    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // The frame drawn since BeginFrame, top row first.
    virtual Image ReadPixels() = 0;
    virtual int Width() const = 0;    // drawable size in pixels (a window may be resized)
    virtual int Height() const = 0;
    // Offscreen: recreates the target; window: asks for a new client size.
    virtual bool Resize(int width, int height, std::string& error) = 0;
    virtual bool IsGles() const = 0;
    // "OpenGL ES 3.2 Mesa ... / llvmpipe ..." for logs.
    virtual std::string Describe() const;

    // Window only (null/false/no-op offscreen): for the input backend and the main loop.
    virtual GLFWwindow* Window() const { return nullptr; }
    virtual bool ShouldClose() const { return false; }
    virtual void PollEvents() {}
    virtual bool IsFocused() const { return true; }
};

std::unique_ptr<GlContext> CreateWindowContext(const GlContextDef& def, std::string& error);
std::unique_ptr<GlContext> CreateOffscreenContext(const GlContextDef& def, std::string& error);

}  // namespace swell::gl
