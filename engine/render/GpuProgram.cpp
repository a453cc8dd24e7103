#include "engine/render/GpuProgram.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

// The driver's log for a shader or a program, through its own query functions.
template <class GetInt, class GetLog>
std::string InfoLog(GLuint id, GetInt getInt, GetLog getLog) {
    // The reported length counts the closing zero and is 0 when there is no log; at least one
    // zeroed char keeps data() a valid empty string.
    GLint length = 0;
    getInt(id, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(size_t(std::max(length, 1)));
    getLog(id, GLsizei(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

// Why a program did not link: a shader that did not compile, or else the link's own log.
std::string LinkError(GLuint program, GLuint vs, GLuint fs) {
    for (GLuint s : {vs, fs}) {
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok)
            return std::string(s == vs ? "vertex" : "fragment") +
                   " shader: " + InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
    }
    return "link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
}

}  // namespace

GpuProgram::~GpuProgram() {
    if (_id) glDeleteProgram(_id);
}

// Each question to the driver waits for it (a browser's GPU side answers it only once it has
// done all it was given), so the shaders' compile status is asked only when the link fails.
bool GpuProgram::Build(const std::string& vertex, const std::string& fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) error = LinkError(_id, vs, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!ok) {
        glDeleteProgram(_id);
        _id = 0;
        return false;
    }
    return true;
}

int GpuProgram::Uniform(const char* name) const {
    return glGetUniformLocation(_id, name);
}

}  // namespace engine
