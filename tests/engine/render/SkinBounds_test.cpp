#include "engine/render/SkinBounds.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Primitives.h"

namespace {

using engine::Mesh;
using engine::SkinBounds;

// Where the drawing puts a vertex: its bones' placings by weight, as the shader does.
glm::vec3 Posed(const engine::Vertex& v, const glm::mat4* bones, int count) {
    glm::vec4 sum(0.0f);
    float total = 0.0f;
    for (int k = 0; k < 4; ++k) {
        if (v.weights[k] == 0.0f) continue;
        const int j = int(v.joints[k]);
        const glm::mat4 m = j < count ? bones[j] : glm::mat4(1.0f);
        sum += m * glm::vec4(v.position, 1.0f) * v.weights[k];
        total += v.weights[k];
    }
    return total > 0.0f ? glm::vec3(sum) / total : v.position;
}

// A box of three joints, bound where they stand at rest: the lower half follows joint 0,
// the upper joint 1, and the right side shares its weight with joint 2.
Mesh Figure() {
    Mesh m = engine::Primitives::Build(engine::PrimitiveType::Box, {1, 2, 1}, 0);
    for (engine::Vertex& v : m.vertices) {
        v.joints = {v.position.y < 0 ? 0.0f : 1.0f, 2, 0, 0};
        v.weights = v.position.x > 0 ? glm::vec4(0.5f, 0.5f, 0, 0) : glm::vec4(1, 0, 0, 0);
    }
    for (glm::vec3 at : {glm::vec3(0, -0.5f, 0), glm::vec3(0, 0.5f, 0), glm::vec3(0.5f, 0, 0)})
        m.inverseBindMatrices.push_back(glm::translate(glm::mat4(1.0f), -at));
    return m;
}

TEST(SkinBoundsTest, TheSphereHoldsEveryVertexHoweverTheBonesPoseThem) {
    const Mesh m = Figure();
    const SkinBounds bounds(m);
    ASSERT_TRUE(bounds.bounded());
    struct Pose {
        const char* name;
        glm::mat4 j0, j1, j2;  // joint placings, the bone matrices being these by the inverse binds
        int count;
    };
    const glm::mat4 I(1.0f);
    const Pose poses[] = {
        {"rest", glm::translate(I, {0, -0.5f, 0}), glm::translate(I, {0, 0.5f, 0}),
         glm::translate(I, {0.5f, 0, 0}), 3},
        {"carried far", glm::translate(I, {40, 3, -7}), glm::translate(I, {41, 4, -7}),
         glm::translate(I, {40, 3, -6}), 3},
        {"turned and grown",
         glm::scale(glm::rotate(I, 1.2f, glm::normalize(glm::vec3(1, 2, 3))), glm::vec3(2.5f)),
         glm::rotate(glm::translate(I, {0, 3, 0}), -2.0f, glm::vec3(0, 0, 1)),
         glm::translate(I, {-5, 0, 0}), 3},
        {"a joint without a matrix", glm::translate(I, {10, 0, 0}), glm::translate(I, {10, 1, 0}),
         I, 2},
    };
    for (const Pose& pose : poses) {
        glm::mat4 bones[3];
        const glm::mat4 placed[3] = {pose.j0, pose.j1, pose.j2};
        for (int i = 0; i < 3; ++i)
            bones[i] = placed[i] * m.inverseBindMatrices[size_t(i)];
        glm::vec3 centre;
        float radius;
        bounds.Sphere(bones, pose.count, centre, radius);
        float farthest = 0.0f;
        for (const engine::Vertex& v : m.vertices)
            farthest = std::max(farthest, glm::distance(Posed(v, bones, pose.count), centre));
        EXPECT_LE(farthest, radius + 1e-4f) << pose.name;
        EXPECT_LT(radius, 4.0f * (farthest + 1.0f)) << pose.name;  // and not absurdly loose
    }
}

TEST(SkinBoundsTest, WeightsThatCannotBeBoundedAreSaidSo) {
    Mesh negative = Figure();
    negative.vertices[0].weights = {1.5f, -0.5f, 0, 0};
    EXPECT_FALSE(SkinBounds(negative).bounded());
    Mesh singular = Figure();
    singular.inverseBindMatrices[1] = glm::mat4(0.0f);
    EXPECT_FALSE(SkinBounds(singular).bounded());
    // A vertex without weight stays at rest, and the sphere holds it there.
    Mesh loose = Figure();
    loose.vertices[0].weights = glm::vec4(0.0f);
    const SkinBounds bounds(loose);
    ASSERT_TRUE(bounds.bounded());
    glm::mat4 far[3];
    for (glm::mat4& b : far)
        b = glm::translate(glm::mat4(1.0f), {100, 0, 0});
    glm::vec3 centre;
    float radius;
    bounds.Sphere(far, 3, centre, radius);
    EXPECT_LE(glm::distance(loose.vertices[0].position, centre), radius);
}

}  // namespace
