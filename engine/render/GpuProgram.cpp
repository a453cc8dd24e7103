#include "engine/render/GpuProgram.h"

#include "engine/render/GlApi.h"

#include <vector>

namespace engine {
namespace {

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(size_t(std::max(length, 1)));
        glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + log.data();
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
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(size_t(std::max(length, 1)));
        glGetProgramInfoLog(_id, GLsizei(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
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
