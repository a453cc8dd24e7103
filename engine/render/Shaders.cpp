/*
 * Builds GLSL source text on demand, with no GL calls and no shared state: a call returns a new
 * string made of the common header, a few defines chosen by its arguments, and a shader body.
 * World sources vary through those defines and, for fragments, through a main function picked by
 * surface. The two stages of a program meet by varying name and type, so an edit to an output in a
 * vertex body needs the same edit in its fragment body.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {
namespace {

// GLSL ES wants the version directive on the very first line, so this must lead the string, before
// defines. Fragment shaders have no default float precision, hence the second line.
const char* kHeader = "#version 300 es\nprecision highp float;\n";

// Distance haze towards the sky colour, so the far sea and island edges melt into it. Its
// share is worked out per vertex (vHaze): across a triangle it barely bends.
const char* kFog = R"(
uniform vec4 uFogColor;
vec3 applyFog(vec3 c) {
    return mix(c, uFogColor.rgb, vHaze * uFogColor.a);
}
)";

// A faceted mesh's face values (normal, colour, light) come flat from each triangle's last
// corner; see FacetWeld.
std::string Face(bool faceted) {
    // Vertex and fragment sources of one program need the same faceted value: GLSL ES 3.00 refuses
    // to link a flat output to a smooth input.
    return faceted ? "#define FACE flat\n" : "#define FACE\n";
}

}  // namespace

std::string WorldVertex(Skinning skinning, bool outline, bool faceted) {
    std::string s = kHeader + Face(faceted);
    // Both skinned kinds define SKINNED; ONE_BONE merely shortens the sum, which is why the shader
    // tests it first.
    if (skinning != Skinning::None) s += "#define SKINNED\n";
    if (skinning == Skinning::OneBone) s += "#define ONE_BONE\n";
    if (outline) s += "#define OUTLINE\n";
    // Dividing by the weight total keeps weights such as 0.5 and 0.3 from shrinking the mesh to
    // 0.8 of its size; a vertex with no weight stays unskinned. Normals skip the division because
    // they are normalised later. aModel fills locations 6 to 9, a column each, so the normal
    // matrix starts at 10. With a fog range of 50 to 150, distance 100 gives haze 0.5; the 0.001
    // floor avoids dividing by zero when both ends are equal.
    s += R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uViewProj;
uniform float uOutlineWidth;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform vec2 uFogRange;
#ifdef SKINNED
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uBones[32];
#else
// Rigid meshes are drawn instanced: each instance brings its matrices.
layout(location = 6) in mat4 aModel;
layout(location = 10) in vec3 aNormal0;
layout(location = 11) in vec3 aNormal1;
layout(location = 12) in vec3 aNormal2;
#endif
FACE out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
FACE out vec4 vColor;
// What the fragments need of the light per vertex: the sun's angle and the sky's share
// from above, and the haze.
FACE out vec2 vShading;
out float vHaze;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 n = aNormal;
#if defined(ONE_BONE)
    mat4 skin = uBones[int(aJoints.x)] * aWeights.x;
    float total = aWeights.x;
#elif defined(SKINNED)
    mat4 skin = uBones[int(aJoints.x)] * aWeights.x + uBones[int(aJoints.y)] * aWeights.y +
                uBones[int(aJoints.z)] * aWeights.z + uBones[int(aJoints.w)] * aWeights.w;
    float total = aWeights.x + aWeights.y + aWeights.z + aWeights.w;
#endif
#ifdef SKINNED
    if (total > 0.0) {
        p = skin * p / total;
        n = mat3(skin) * n;
    }
#endif
#ifdef SKINNED
    vec4 world = uModel * p;
    vec3 wn = normalize(uNormalMatrix * n);
#else
    vec4 world = aModel * p;
    vec3 wn = normalize(mat3(aNormal0, aNormal1, aNormal2) * n);
#endif
#ifdef OUTLINE
    world.xyz += wn * uOutlineWidth;
#endif
    vNormal = wn;
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor;
    vShading = vec2(dot(wn, uLightDir), max(wn.y, 0.0));
    vHaze = clamp((distance(uEye, world.xyz) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001),
                  0.0, 1.0);
    gl_Position = uViewProj * world;
}
)";
    return s;
}

// Flags a surface has no use for are dropped: gloss counts for Toon, texture for Toon and Unlit,
// so the other combinations give the same source as without them.
std::string WorldFragment(Surface surface, bool glossy, bool faceted, bool textured) {
    std::string s = kHeader + Face(faceted);
    if (glossy && surface == Surface::Toon) s += "#define GLOSSY\n";
    if (textured && (surface == Surface::Toon || surface == Surface::Unlit))
        s += "#define TEXTURED\n";
    s += R"(
FACE in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
FACE in vec4 vColor;
FACE in vec2 vShading;
in float vHaze;
)";
    // Has to follow the declaration of vHaze, which applyFog reads.
    s += kFog;
    s += R"(
uniform vec4 uColor;
uniform vec4 uShade;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uGloss;
uniform float uArc;
uniform float uInner;
out vec4 fragColor;
// The vertex colour, times the part's picture when it has one.
#ifdef TEXTURED
uniform sampler2D uBaseTexture;
vec4 paint() { return vColor * texture(uBaseTexture, vUv); }
#else
vec4 paint() { return vColor; }
#endif
)";
    switch (surface) {
        case Surface::Toon:
            // A sun cosine of 0.03 is midway between the bands and gives lit 0.5. The highlight is
            // scaled by lit, so it vanishes in shade, while the rim stays. At uGloss 0.5 the
            // exponent is 12.
            s += R"(
void main() {
    // Two bands with a soft edge: the toon look.
    float lit = smoothstep(-0.02, 0.08, vShading.x);
    vec4 p = paint();
    vec3 base = uColor.rgb * p.rgb;
    vec3 shade = uShade.rgb * p.rgb;
    vec3 c = mix(shade, base * uLightColor, lit);
    // A little light from the sky on top of everything keeps dark sides readable.
    c += base * uAmbient * 0.25 * vShading.y;
#ifdef GLOSSY
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    vec3 h = normalize(uLightDir + toEye);
    float shine = smoothstep(0.90, 0.94, pow(max(dot(n, h), 0.0), 8.0 * (1.0 + uGloss)));
    c += vec3(shine * uGloss) * lit;
    float rim = smoothstep(0.55, 0.75, 1.0 - max(dot(n, toEye), 0.0));
    c += base * rim * 0.35 * uGloss;
#endif
    fragColor = vec4(applyFog(c), uColor.a * p.a);
}
)";
            break;
        case Surface::Unlit:
            s += R"(
void main() {
    vec4 c = uColor * paint();
    fragColor = vec4(applyFog(c.rgb), c.a);
}
)";
            break;
        case Surface::Ring:
            // Passing x before y to atan puts zero at the top; the left side comes out as -90 and
            // wraps to 270. With uArc 90 the upper right quarter remains. The rims fade over about
            // 1.5 pixels, and the 0.002 floor keeps the smoothstep limits apart. Haze is not
            // applied here.
            s += R"(
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    float r = length(p);
    // Degrees from the top, clockwise.
    float a = degrees(atan(p.x, p.y));
    if (a < 0.0) a += 360.0;
    float edge = max(fwidth(r) * 1.5, 0.002);
    float inside = (1.0 - smoothstep(1.0 - edge, 1.0, r)) * smoothstep(uInner - edge, uInner, r);
    if (a > uArc || inside <= 0.0) discard;
    fragColor = vec4(uColor.rgb * vColor.rgb, uColor.a * vColor.a * inside);
}
)";
            break;
        case Surface::Flat:
            s += R"(
void main() {
    fragColor = vec4(applyFog(uColor.rgb), uColor.a);
}
)";
            break;
    }
    return s;
}

std::string ParticleVertex() {
    // Colour sits at location 3, as in world meshes, and positions go straight to the
    // view-projection with no model matrix.
    return std::string(kHeader) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
}

std::string ParticleFragment() {
    return std::string(kHeader) + R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
}

std::string UiVertex() {
    // Maps pixels to clip space: on an 800 by 600 screen, (400, 150) becomes (0, -0.5). Y is not
    // flipped, so pixel row 0 lands at clip -1.
    return std::string(kHeader) + R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

std::string UiFragment(UiInk ink) {
    // For glyphs the red channel scales alpha alone, so the text colour stays whole at soft edges:
    // alpha 0.8 with red 0.5 gives 0.4. Pictures are tinted in all four channels.
    const char* colour = ink == UiInk::Plain ? "vColor"
                         : ink == UiInk::Glyphs
                             ? "vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r)"
                             : "vColor * texture(uTexture, vUv)";
    return std::string(kHeader) + R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = )" +
           colour + R"(;
}
)";
}

}  // namespace engine::shaders
