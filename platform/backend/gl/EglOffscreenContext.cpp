// Offscreen context without any window system: EGL on Mesa's surfaceless platform (or,
// failing that, the first EGL device), a context with no surface at all, and every frame
// drawn into a RenderTarget.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/GlContext.h"
#include "platform/backend/gl/RenderTarget.h"

namespace swell::gl {
namespace {

// EGL hands out one display per platform, so every context here shares it; it is
// terminated when the last context goes.
int g_openContexts = 0;

// eglGetError reports the latest EGL call and resets the code, so this must run straight after the
// call that failed.
std::string EglErrorText(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04X)", what, static_cast<unsigned>(eglGetError()));
    return buf;
}

// Returns a display that is already initialised, or EGL_NO_DISPLAY with the reasons in tried.
// Initialising a display that is already initialised succeeds without resetting it, so later
// contexts can take this path too.
EGLDisplay OpenSurfacelessDisplay(std::string& tried) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        tried = "EGL has no eglGetPlatformDisplayEXT";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY) {
        EGLint major = 0, minor = 0;
        if (eglInitialize(d, &major, &minor)) return d;
    }
    tried = "surfaceless platform unavailable";
    // Second choice: the first EGL device (EGL_EXT_platform_device).
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    // Room for one device is passed, so the query yields at most the first.
    EGLDeviceEXT device = nullptr;
    EGLint count = 0;
    if (queryDevices && queryDevices(1, &device, &count) && count > 0) {
        d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
        EGLint major = 0, minor = 0;
        if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) return d;
    }
    tried += ", no usable EGL device";
    return EGL_NO_DISPLAY;
}

// Holds one context and the framebuffer it draws into. Open acquires things step by step and
// returns at the first failure without undoing anything; display_ and context_ record how far it
// got, and the destructor releases accordingly.
class EglOffscreenContext final : public GlContext {
public:
    ~EglOffscreenContext() override {
        // An Open that found no display never raised g_openContexts, so it must not lower it
        // either.
        if (display_ == EGL_NO_DISPLAY) return;
        // As a member, target_ outlives this destructor's body, so its GL objects are released by
        // hand while the context still exists.
        if (context_ != EGL_NO_CONTEXT) {
            target_.Destroy();   // needs the context current
            // EGL puts off destroying a context that is still current, so it is released first.
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display_, context_);
        }
        // Terminating earlier would take the shared display away from the other open contexts.
        if (--g_openContexts == 0) eglTerminate(display_);
    }

    bool Open(const GlContextDef& def, std::string& error) {
        std::string tried;
        display_ = OpenSurfacelessDisplay(tried);
        if (display_ == EGL_NO_DISPLAY) {
            error = "cannot initialise EGL for offscreen rendering: " + tried;
            return false;
        }
        // Counted as soon as the display is held, so a failure in any later step is balanced by
        // the destructor.
        ++g_openContexts;
        gles_ = def.api == GlApiKind::Gles;
        // eglCreateContext makes a context for whichever API is bound, so this has to come first
        // and match the attribute list chosen below.
        if (!eglBindAPI(gles_ ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
            error = EglErrorText("eglBindAPI");
            return false;
        }
        const EGLint desktopAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};
        const EGLint glesAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        // No config and no surface: everything is drawn into our own framebuffer object.
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, gles_ ? glesAttribs : desktopAttribs);
        if (context_ == EGL_NO_CONTEXT) {
            error = EglErrorText(gles_ ? "eglCreateContext (GL ES 3.0)" : "eglCreateContext (GL 3.3 core)");
            return false;
        }
        // Going without a surface depends on driver support, so this can fail even though the
        // context was created. It has to precede target_.Create, which needs a current context.
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            error = EglErrorText("eglMakeCurrent without a surface");
            return false;
        }
        // Kept because Resize rebuilds the target with the same sample count.
        samples_ = def.samples;
        return target_.Create(def.width, def.height, samples_, error);
    }

    void BeginFrame() override { target_.Bind(); }
    // With no surface there is no buffer swap to submit the frame, so the queued commands are
    // flushed here.
    void EndFrame() override { glFlush(); }
    Image ReadPixels() override { return target_.Read(); }
    int Width() const override { return target_.Width(); }
    int Height() const override { return target_.Height(); }
    bool Resize(int width, int height, std::string& error) override {
        return target_.Create(width, height, samples_, error);
    }
    bool IsGles() const override { return gles_; }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    RenderTarget target_;
    int samples_ = 0;
    bool gles_ = false;
};

}  // namespace

// When Open fails, ctx is destroyed on return, which releases whatever was acquired, and error
// keeps the reason.
std::unique_ptr<GlContext> CreateOffscreenContext(const GlContextDef& def, std::string& error) {
    auto ctx = std::make_unique<EglOffscreenContext>();
    if (!ctx->Open(def, error)) return nullptr;
    return ctx;
}

}  // namespace swell::gl
