// Shader programs from one GLSL source per stage, written in the common subset of
// GLSL 3.30 and GLSL ES 3.00. The version line (and ES precision) is prepended here.
#pragma once
#include <string>

#include "platform/backend/gl/GlApi.h"

namespace swell::gl {

// "#version 330 core" or "#version 300 es" plus default precisions, then a newline.
const char* GlslHeader(bool gles);

class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram() { Destroy(); }

    // Compiles and links; on failure returns false and sets `error` to the stage and GL log.
    bool Create(const char* name, const char* vertexBody, const char* fragmentBody, bool gles, std::string& error);
    void Destroy();
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint Id() const { return program_; }

private:
    GLuint program_ = 0;
};

}  // namespace swell::gl
