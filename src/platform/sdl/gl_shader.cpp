/*
 * Turns a vertex and a fragment source into one linked GL program, owned by the object and deleted
 * with it. Build compiles both stages through Compile, then links; BuildOnce wraps it and
 * remembers a failure. All of it, the destructor included, needs a current GL context.
 */
#include "platform/sdl/gl_shader.h"

#include <cstdio>
#include <vector>

namespace eng {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* parts[2] = {kShaderHeader, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so that with a length of 0 log.data() is still an empty C
        // string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // Not attached to a program yet, so nothing else would free it.
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here and go with the program, so both link outcomes are
    // covered.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program_);
        // Zero keeps the destructor from deleting the program again.
        program_ = 0;
        return false;
    }
    return true;
}

bool GlShader::BuildOnce(const char* vertexSource, const char* fragmentSource, const char* what,
                         const char* consequence) {
    // After a failure program_ is 0 and failed_ true, giving false without another compile.
    if (program_ || failed_) return !failed_;
    std::string error;
    failed_ = !Build(vertexSource, fragmentSource, error);
    if (failed_)
        std::fprintf(stderr, "tarvex: WINDOW: the %s does not build (%s); %s\n", what, error.c_str(), consequence);
    return !failed_;
}

}  // namespace eng
