#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// A burst thrown from an object that then moves: with followObject the paper squares go
// along with it (the move added to their own flight), otherwise they stay where thrown.
TEST(ParticleSystemTest, ABurstFollowsItsObjectOnlyWhenAskedTo) {
    Scene scene;
    auto make = [&](bool follow) {
        auto* p = scene.CreateGameObject("Confetti")->AddComponent<ParticleSystem>();
        p->followObject = follow;
        p->burstCount = 20;
        p->Play();
        p->Simulate(0.05f);
        return p;
    };
    ParticleSystem* following = make(true);
    ParticleSystem* staying = make(false);
    ASSERT_EQ(following->particles().size(), 20u);
    const glm::vec3 move{0.0f, 0.0f, -1.5f};  // a wagon's travel in 0.3 s
    for (ParticleSystem* p : {following, staying})
        p->transform().SetPosition(p->transform().position() + move);
    following->Simulate(0.05f);
    staying->Simulate(0.05f);
    // Both bursts drew the same squares; only the move parts them.
    for (size_t i = 0; i < 20; ++i) {
        const glm::vec3 apart =
            following->particles()[i].position - staying->particles()[i].position;
        EXPECT_NEAR(apart.z, move.z, 1e-4f) << i;
        EXPECT_NEAR(apart.x, 0.0f, 1e-4f) << i;
        EXPECT_NEAR(apart.y, 0.0f, 1e-4f) << i;
    }
}

}  // namespace
}  // namespace engine
