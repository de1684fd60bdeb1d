/*
 * Checks the requested size and hands creation to the window or offscreen maker, and describes the
 * current context for logs. The web build's offscreen maker is a stub that always fails with a
 * message.
 */
#include "platform/backend/gl/GlContext.h"

#include "platform/backend/gl/GlApi.h"

namespace swell::gl {

std::unique_ptr<GlContext> GlContext::Create(const GlContextDef& def, std::string& error) {
    if (def.width <= 0 || def.height <= 0) {
        error = "context size must be positive, got " + std::to_string(def.width) + "x" + std::to_string(def.height);
        return nullptr;
    }
    return def.kind == GlContextKind::Window ? CreateWindowContext(def, error) : CreateOffscreenContext(def, error);
}

// Needs a current GL context. A null string from GL becomes "?", since building a std::string from
// null is undefined.
std::string GlContext::Describe() const {
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " / " + str(GL_RENDERER);
}

}  // namespace swell::gl

#if defined(__EMSCRIPTEN__)
namespace swell::gl {
std::unique_ptr<GlContext> CreateOffscreenContext(const GlContextDef&, std::string& error) {
    error = "offscreen EGL rendering is a desktop feature; the web build draws to its canvas";
    return nullptr;
}
}  // namespace swell::gl
#endif
