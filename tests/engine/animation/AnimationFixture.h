#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "animgen/ClipWriter.h"
#include "engine/assets/Resources.h"

namespace animation_test {

// A scratch resource root holding "Clips.glb" and any controllers a test writes.
class ClipRootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _root =
            std::filesystem::temp_directory_path() /
            ("railleap_anim_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        ASSERT_TRUE(engine::Resources::SetRoot(_root));
        std::string error;
        ASSERT_TRUE(WriteClips((_root / "Clips.glb").string(), Clips(), error)) << error;
    }
    void TearDown() override {
        engine::Resources::SetRoot({});
        std::filesystem::remove_all(_root);
    }
    void WriteController(const std::string& name, const std::string& text) {
        std::ofstream(_root / (name + ".controller")) << text;
    }

    // Walk: loops over 1 s, the left arm turning 0..90 about z and back, the root going 2
    // forward, the feet touching at 0.25 (left) and 0.75 (right). Wave: loops over 1 s, the
    // left arm 0..90 about z, the left leg stepping up at 0.5. Fall: 2 s, the hips down to 0.
    static std::vector<Clip> Clips() {
        using V = glm::vec3;
        Clip walk{"Walk", {}, {{0.25f, "FeetTouch", 1}, {0.75f, "FeetTouch", 2}}};
        walk.Keys("ArmL", Track::Rotation, 1.0f, {V(0), V(0, 0, 90)}, true);
        walk.Keys("Root", Track::Translation, 1.0f, {V(0), V(0, 0, 2)}, false);
        Clip wave{"Wave", {}, {}};
        wave.Keys("ArmL", Track::Rotation, 1.0f, {V(0), V(0, 0, 90)}, false);
        Track& leg =
            wave.Keys("LegL", Track::Translation, 1.0f, {V(0), V(0, 1, 0), V(0, 1, 0)}, false);
        leg.step = true;
        Clip fall{"Fall", {}, {}};
        fall.Keys("Hips", Track::Translation, 2.0f, {V(0, 0.42f, 0), V(0)}, false);
        return {walk, wave, fall};
    }

  private:
    std::filesystem::path _root;
};

}  // namespace animation_test
