#pragma once

#include <string>

namespace engine {

// A linked GLES 3 program with the uniform locations the renderer sets. Needs a current
// context. Locations of uniforms a shader does not use are -1 and setting them is harmless.
class GpuProgram {
  public:
    GpuProgram() = default;
    ~GpuProgram();
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // Compiles and links; on failure returns false with the driver's log in error.
    bool Build(const std::string& vertex, const std::string& fragment, std::string& error);
    unsigned id() const { return _id; }
    int Uniform(const char* name) const;

  private:
    unsigned _id = 0;
};

}  // namespace engine
