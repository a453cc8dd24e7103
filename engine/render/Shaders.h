#pragma once

#include <string>

namespace engine {

// The GLSL ES 3.00 sources of the renderer's programs.
namespace shaders {

enum class Surface { Toon, Unlit, Ring, Flat };

// How a world mesh's vertices follow bones: not at all, each by its first joint alone (the
// weights' other three are zero; the same result for a quarter of the work), or by four.
enum class Skinning { None, OneBone, FourBones };

// World meshes: model, view-projection and normal matrices; skinned adds bone matrices;
// an outline pushes the surface out along its normals. A glossy toon surface adds a
// highlight and a rim by uGloss (above 0); the others leave uGloss unread.
// A faceted mesh, welded by WeldFacets, takes its face values from each triangle's last
// corner. A textured toon or unlit surface multiplies its colours with uBaseTexture at the
// vertices' uv.
std::string WorldVertex(Skinning skinning, bool outline, bool faceted = false);
std::string WorldFragment(Surface surface, bool glossy = false, bool faceted = false,
                          bool textured = false);
// Particles: world-space quads with their own colours.
std::string ParticleVertex();
std::string ParticleFragment();
// The interface: pixel positions, a texture (pictures, or glyphs in its red channel), or
// the vertices' colour alone, which spares the software renderer a texture read a pixel.
enum class UiInk { Plain, Picture, Glyphs };
std::string UiVertex();
std::string UiFragment(UiInk ink);

}  // namespace shaders
}  // namespace engine
