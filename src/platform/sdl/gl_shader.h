// GlShader: one linked vertex + fragment program. The sources are given without a
// #version line; kShaderHeader (gl_api.h) is put in front of both.
#pragma once

#include <string>

#include "platform/sdl/gl_api.h"

namespace eng {

class GlShader {
  public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; on failure returns false and sets error to the GL info log.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    // For a program built when first needed: builds it on the first call, and on failure
    // prints "the <what> does not build (...); <consequence>" once and never tries again.
    // True while the program is usable.
    bool BuildOnce(const char* vertexSource, const char* fragmentSource, const char* what, const char* consequence);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint program() const { return program_; }

  private:
    GLuint program_ = 0;
    bool failed_ = false;  // BuildOnce failed: not tried again
};

}  // namespace eng
