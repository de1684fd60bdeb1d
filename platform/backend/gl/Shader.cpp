#include "platform/backend/gl/Shader.h"

#include <vector>

namespace swell::gl {
namespace {
std::string InfoLog(GLuint object, bool isProgram) {
    GLint len = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, len, nullptr, buf.data()) : glGetShaderInfoLog(object, len, nullptr, buf.data());
    return std::string(buf.data());
}

GLuint Compile(GLenum stage, const char* header, const char* body) {
    GLuint s = glCreateShader(stage);
    const char* parts[] = {header, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    return s;
}

// The stage's log when it did not compile; empty when it did.
std::string CompileError(GLuint shader, GLenum stage) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    return std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(shader, false);
}
}  // namespace

const char* GlslHeader(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

bool ShaderProgram::Create(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
                           std::string& error) {
    Destroy();
    // No status is asked for until the link: each question waits for the driver (in a browser,
    // a round trip to its GPU process), so only a failed link asks which stage failed.
    const char* header = GlslHeader(gles);
    GLuint vs = Compile(GL_VERTEX_SHADER, header, vertexBody);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header, fragmentBody);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = CompileError(vs, GL_VERTEX_SHADER);
        if (error.empty()) error = CompileError(fs, GL_FRAGMENT_SHADER);
        error = std::string(name) + " " + (error.empty() ? "link: " + InfoLog(program_, true) : error);
        Destroy();
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    return ok == GL_TRUE;
}

void ShaderProgram::Destroy() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

}  // namespace swell::gl
