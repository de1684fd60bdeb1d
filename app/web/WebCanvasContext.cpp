/*
 * Makes a WebGL 2 context on a canvas and tracks its size and loss for the frame loop. Create
 * registers the object itself with the browser's lost and restored events, and the destructor
 * unregisters it. The event handlers only set flags, which the loop polls, so GPU objects are
 * rebuilt between frames and not inside an event. Drawing and reading back both use framebuffer 0
 * at the stored size.
 */
#include "app/web/WebCanvasContext.h"

#include "platform/backend/gl/GlApi.h"

namespace swell::web {

std::unique_ptr<WebCanvasContext> WebCanvasContext::Create(const WebCanvasDef& def, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = def.antialias ? EM_TRUE : EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    // The buffer's contents are not kept after the browser presents them, so ReadPixels must run
    // in the same callback as the drawing.
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    attrs.failIfMajorPerformanceCaveat = EM_FALSE;
    // The game uses WebGL 2's core only: asking the browser for every extension it offers
    // costs a slow phone a seventh of a second at start-up.
    attrs.enableExtensionsByDefault = EM_FALSE;
    auto ctx = std::unique_ptr<WebCanvasContext>(new WebCanvasContext());
    ctx->canvas_ = def.canvas;
    ctx->handle_ = emscripten_webgl_create_context(def.canvas, &attrs);
    // Zero or a negative handle is a failure; the destructor then skips destroying it.
    if (ctx->handle_ <= 0) {
        error = "this browser cannot make a WebGL 2 context (code " + std::to_string(int(ctx->handle_)) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(ctx->handle_);
    emscripten_get_canvas_element_size(def.canvas, &ctx->width_, &ctx->height_);
    // The raw pointer stays valid when the unique_ptr is moved, as the object itself does not
    // move.
    emscripten_set_webglcontextlost_callback(def.canvas, ctx.get(), EM_TRUE,
                                             &WebCanvasContext::OnLost);
    emscripten_set_webglcontextrestored_callback(def.canvas, ctx.get(), EM_TRUE,
                                                 &WebCanvasContext::OnRestored);
    return ctx;
}

WebCanvasContext::~WebCanvasContext() {
    // Null callbacks unregister the handlers, so a late event cannot reach a deleted object.
    emscripten_set_webglcontextlost_callback(canvas_.c_str(), nullptr, EM_TRUE, nullptr);
    emscripten_set_webglcontextrestored_callback(canvas_.c_str(), nullptr, EM_TRUE, nullptr);
    if (handle_ > 0) emscripten_webgl_destroy_context(handle_);
}

void WebCanvasContext::BeginFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
}

gl::Image WebCanvasContext::ReadPixels() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return gl::ReadFramebuffer(width_, height_);
}

bool WebCanvasContext::Resize(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "canvas size must be positive";
        return false;
    }
    if (emscripten_set_canvas_element_size(canvas_.c_str(), width, height) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "the canvas cannot be resized";
        return false;
    }
    // Stored only after success, so a failed resize leaves the size as it was; the next BeginFrame
    // applies it to the viewport.
    width_ = width;
    height_ = height;
    return true;
}

bool WebCanvasContext::TakeRestored() {
    const bool restored = restored_;
    restored_ = false;
    return restored;
}

// Returning true asks the browser to restore the context (the lost event's default is to
// keep it lost for good).
EM_BOOL WebCanvasContext::OnLost(int, const void*, void* self) {
    static_cast<WebCanvasContext*>(self)->lost_ = true;
    return EM_TRUE;
}

EM_BOOL WebCanvasContext::OnRestored(int, const void*, void* self) {
    auto* ctx = static_cast<WebCanvasContext*>(self);
    ctx->lost_ = false;
    // Kept apart from lost_: a loss and restore between two frames leaves lost_ false, yet the
    // rebuild is still due.
    ctx->restored_ = true;
    return EM_TRUE;
}

}  // namespace swell::web
