#pragma once

#include <string>

namespace engine {

// The GLSL ES 3.00 sources of the renderer's programs.
namespace shaders {

enum class Surface { Toon, Unlit, Ring, Flat };

// World meshes: model, view-projection and normal matrices; skinned adds bone matrices;
// an outline pushes the surface out along its normals.
std::string WorldVertex(bool skinned, bool outline);
std::string WorldFragment(Surface surface);
// Particles: world-space quads with their own colours.
std::string ParticleVertex();
std::string ParticleFragment();
// The interface: pixel positions, a texture (pictures, or glyphs in its red channel).
std::string UiVertex();
std::string UiFragment();

}  // namespace shaders
}  // namespace engine
