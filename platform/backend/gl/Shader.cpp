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

GLuint Compile(GLenum stage, const char* header, const char* body, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* parts[] = {header, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

const char* GlslHeader(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

bool ShaderProgram::Create(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
                           std::string& error) {
    Destroy();
    const char* header = GlslHeader(gles);
    GLuint vs = Compile(GL_VERTEX_SHADER, header, vertexBody, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header, fragmentBody, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = std::string(name) + " " + error;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(name) + " link: " + InfoLog(program_, true);
        Destroy();
        return false;
    }
    return true;
}

void ShaderProgram::Destroy() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

}  // namespace swell::gl
