// Cutting meshes by a plane, and the frames of a hexagon field.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/MeshConversion.h"
#include "engine/slicing/MeshCutter.h"
#include "game/mechanics/HexagonController.h"
#include "game/mechanics/HexagonField.h"
#include "game/mechanics/HexagonToucher.h"
#include "game/mechanics/Rotate.h"
#include "game/mechanics/Sliceable.h"

namespace {

// A closed sphere of slices x (stacks - 2) x 2 + 2 x slices triangles, one vertex per pole.
engine::SliceMesh Sphere(int slices, int stacks) {
    // Vertex 0 is the north pole, then come stacks - 1 rings of `slices` vertices each, and the
    // south pole is last. Sphere(100, 51) has 1 + 50 x 100 + 1 = 5002 vertices. The index
    // arithmetic below depends on this order, and needs at least 2 stacks so that one ring exists.
    engine::SliceMesh m;
    m.positions.push_back({0, 1, 0});
    // Starts at 1 and stops before `stacks`: at either end sin(theta) is zero and a whole ring
    // would fall onto the pole.
    for (int i = 1; i < stacks; ++i) {
        float theta = float(M_PI) * float(i) / float(stacks);
        for (int j = 0; j < slices; ++j) {
            float phi = 2.0f * float(M_PI) * float(j) / float(slices);
            m.positions.push_back({std::sin(theta) * std::cos(phi), std::cos(theta),
                                   std::sin(theta) * std::sin(phi)});
        }
    }
    m.positions.push_back({0, -1, 0});
    for (auto& p : m.positions) {
        // The radius is 1 and the centre is the origin, so a position is also its own unit normal.
        m.normals.push_back(p);
        m.uvs.push_back({p.x, p.y});
    }
    // The remainder closes the ring without a duplicate seam vertex: with 100 slices, ring(1, 100)
    // is vertex 1, the same as ring(1, 0).
    auto ring = [&](int i, int j) { return uint32_t(1 + (i - 1) * slices + (j % slices)); };
    std::vector<uint32_t> idx;
    uint32_t south = uint32_t(m.positions.size() - 1);
    for (int j = 0; j < slices; ++j)
        idx.insert(idx.end(), {0, ring(1, j + 1), ring(1, j)});
    // The bands lie between neighbouring rings, so there are stacks - 2 of them. For 100 x 51 that
    // is 49 x 100 x 2 = 9800 triangles, and the two caps of 100 bring it to 10,000.
    for (int i = 1; i + 1 < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            uint32_t a = ring(i, j), b = ring(i, j + 1), c = ring(i + 1, j), d = ring(i + 1, j + 1);
            // Both triangles share the diagonal a-d. Neighbouring triangles run along a shared
            // edge in opposite directions, here and in the caps, so the whole surface is wound one
            // way.
            idx.insert(idx.end(), {a, b, d, a, d, c});
        }
    for (int j = 0; j < slices; ++j)
        idx.insert(idx.end(), {south, ring(stacks - 1, j), ring(stacks - 1, j + 1)});
    m.subMeshes = {idx};
    return m;
}

void BM_CutMesh10k(benchmark::State& state) {
    engine::SliceMesh mesh = Sphere(100, 51);  // 10,000 triangles
    // The plane passes off the centre and is tilted, so the two pieces differ in size and the cut
    // does not follow a ring.
    engine::Plane plane = engine::Plane::FromPointNormal({0.1f, 0.2f, 0}, {0.3f, 1, 0.2f});
    size_t pieceTriangles = 0;
    for (auto _ : state) {
        engine::MeshCut cut = engine::MeshCutter::Cut(mesh, plane);
        // Overwritten on each pass; mesh and plane stay the same, so the last count stands for
        // them all.
        pieceTriangles = cut.negative.TriangleCount() + cut.positive.TriangleCount();
        benchmark::DoNotOptimize(cut);
    }
    state.counters["triangles"] = double(mesh.TriangleCount());
    state.counters["pieceTriangles"] = double(pieceTriangles);
}
BENCHMARK(BM_CutMesh10k)->Unit(benchmark::kMillisecond);

// The whole slice of a scene object: the cut, two copies, their meshes and hull colliders.
void BM_SliceObject10k(benchmark::State& state) {
    engine::SliceMesh source = Sphere(100, 51);
    engine::Mesh like;
    like.parts.push_back({});
    source.subMeshes.push_back({});  // MeshConversion gives back one part per sub-mesh
    engine::Mesh sphere = engine::MeshConversion::ToRenderMesh(source, like, "Sphere10k");
    // Drops the part made from the empty sub-mesh, which leaves the one that holds the triangles.
    sphere.parts.pop_back();
    engine::MeshLibrary::AddModel("Bench/Sphere", {std::make_shared<const engine::Mesh>(sphere)});
    engine::Scene scene;
    for (auto _ : state) {
        // Building the ball is kept off the clock; each pass needs a new, uncut one.
        state.PauseTiming();
        engine::GameObject* go = scene.CreateGameObject("Ball");
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh.model = "Bench/Sphere";
        r->mesh.mesh = "Sphere10k";
        auto* s = go->AddComponent<game::Sliceable>();
        state.ResumeTiming();
        // The qualified name runs the base class's own Slice, whatever game::Sliceable declares
        // under that name.
        s->engine::SliceableBase::Slice(
            engine::Plane::FromPointNormal({0.1f, 0.2f, 0}, {0.3f, 1, 0.2f}));
        state.PauseTiming();
        // Clears the ball and its pieces alike, so that later passes do not run in an ever fuller
        // scene. The loop walks the roots as it destroys them, so it counts on Destroy leaving
        // that list alone until the Tick.
        for (auto& root : scene.roots())
            scene.Destroy(root.get());
        scene.Tick(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SliceObject10k)->Unit(benchmark::kMillisecond);

// One frame of a 20 x 20 field with a ball circling over it, touching tiles as it goes.
void BM_HexagonField20Frame(benchmark::State& state) {
    auto tile = std::make_shared<engine::GameObject>("Hexagon");
    auto* r = tile->AddComponent<engine::MeshRenderer>();
    r->mesh.primitive = engine::PrimitiveType::HexPrism;
    r->materials.resize(2);
    tile->AddComponent<game::HexagonController>();
    auto inner = std::make_unique<engine::GameObject>("InnerSize");
    auto* box = inner->AddComponent<engine::MeshRenderer>();
    box->mesh.primitive = engine::PrimitiveType::Box;
    box->mesh.size = {0.3f, 0.05f, 0.75f};
    tile->AddChild(std::move(inner));

    engine::Scene scene;
    auto* field = scene.CreateGameObject("Field")->AddComponent<game::HexagonField>();
    field->hexagonPrefab = engine::Asset<engine::GameObject>("Bench/Hexagon", tile);
    field->fieldSize = 20;
    field->hexagonPadding = 0.05f;
    field->hexagonDecayTime = 0.5f;
    field->isRegenerating = true;
    field->regenTime = 2.0f;
    engine::GameObject* pivot = scene.CreateGameObject("Pivot");
    auto* spin = pivot->AddComponent<game::Rotate>();
    spin->speed = 1;
    spin->eulerAngles = {0, 90, 0};
    engine::GameObject* ball = scene.CreateGameObject("Ball", pivot);
    // Five units from the pivot, whose turning carries the ball round as its child.
    ball->transform().localPosition = {0, 0, 5};
    ball->AddComponent<game::HexagonToucher>()->radius = 0.6f;
    // Runs 120 / 60 = 2 s of game time before the clock starts, so the field's first frames are
    // not measured.
    for (int i = 0; i < 120; ++i)
        scene.Tick(1.0 / 60.0);
    for (auto _ : state)
        scene.Tick(1.0 / 60.0);
    // 20 x 20, written out by hand: change it together with fieldSize.
    state.counters["tiles"] = 400;
}
BENCHMARK(BM_HexagonField20Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stays outside the unnamed namespace because it defines the program's main.
BENCHMARK_MAIN();
