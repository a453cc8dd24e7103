#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/ScreenshotRig.h"

namespace testing_support {

// A world fixture (the game scene, the shop's) with a screenshot rig open around each test.
template <class World>
class ScreenshotWorld : public World {
  protected:
    void SetUp() override {
        World::SetUp();
        std::string error;
        ASSERT_TRUE(rig.Open(error)) << error;
    }
    void TearDown() override {
        rig.Close();
        World::TearDown();
    }
    // Draws the world's scene (see ScreenshotRig::Shoot) and gives the frame for probes.
    Picture Shoot(const char* name, int draws = 1) {
        rig.Shoot(*this->scene, name, draws);
        return rig.picture();
    }
    glm::ivec3 At(glm::vec2 p) const { return rig.At(p); }
    static bool Near(glm::ivec3 c, glm::vec3 want, int slack = 24) {
        return ScreenshotRig::Near(c, want, slack);
    }
    static std::string Str(glm::ivec3 c) { return ScreenshotRig::Str(c); }

    ScreenshotRig rig;
};

}  // namespace testing_support
