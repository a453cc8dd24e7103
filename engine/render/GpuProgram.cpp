/*
 * Turns vertex and fragment source into a linked GL program. Build compiles both stages, links
 * them and leaves the result in _id, which Uniform and the destructor then use. A failure at
 * either step fills the error text with the driver's log and frees what was made so far.
 */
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

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
        // The log had to be read first, since it goes with the shader. 0 is never a real shader
        // id, so it marks failure.
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GpuProgram::~GpuProgram() {
    if (_id) glDeleteProgram(_id);
}

bool GpuProgram::Build(const std::string& vertex, const std::string& fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // Attached shaders are only flagged here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + InfoLog(_id, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(_id);
        // Keeps the destructor from deleting the program again.
        _id = 0;
        return false;
    }
    return true;
}

int GpuProgram::Uniform(const char* name) const {
    return glGetUniformLocation(_id, name);
}

}  // namespace engine
