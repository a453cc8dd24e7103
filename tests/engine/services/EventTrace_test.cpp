#include "engine/services/EventTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/services/Haptics.h"

namespace engine {
namespace {

TEST(EventTraceTest, LinesStartWithFrameTimeAndEventThenTheFieldsInOrder) {
    std::vector<std::string> lines;
    EventTrace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    Scene scene;
    scene.clock().frameCount = 12;
    scene.clock().time = 0.2;
    EventTrace::Emit("death", {{"cause", "trap"}, {"counted", true}, {"left", 3}});
    EventTrace::Emit("sfx", {{"name", "Jump"}, {"pitch", 1.5f}});
    EventTrace::Emit("odd", {{"name", std::string("bad\xff")}, {"obj", TraceJson{"{\"a\":1}"}}});
    EventTrace::SetSink(nullptr);
    EventTrace::Emit("unseen");

    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              R"({"frame":12,"t":0.2,"event":"death","cause":"trap","counted":true,"left":3})");
    EXPECT_EQ(lines[1], R"({"frame":12,"t":0.2,"event":"sfx","name":"Jump","pitch":1.5})");
    EXPECT_EQ(lines[2],
              "{\"frame\":12,\"t\":0.2,\"event\":\"odd\",\"name\":\"bad\xEF\xBF\xBD\","
              "\"obj\":{\"a\":1}}");
}

// Events are stamped with the clock of the scene whose frame runs, not the newest scene's.
TEST(EventTraceTest, LinesCarryTheClockOfTheSceneBeingTicked) {
    struct Emitter : Behaviour {
        void Update() override { EventTrace::Emit("tick"); }
    };
    std::vector<std::string> lines;
    EventTrace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    Scene older;
    older.CreateGameObject("e")->AddComponent<Emitter>();
    for (int i = 0; i < 3; ++i)
        older.Tick(1.0 / 60.0);
    Scene newer;
    older.Tick(1.0 / 60.0);
    EventTrace::Emit("between");
    EventTrace::SetSink(nullptr);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3].substr(0, 10), R"({"frame":4)") << lines[3];
    EXPECT_EQ(lines[4].substr(0, 10), R"({"frame":0)") << "outside a frame: the newest scene";
}

TEST(EventTraceTest, HapticPulsesAreCountedAndTraced) {
    std::vector<std::string> lines;
    EventTrace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    int device = 0;
    Haptics::SetBackend([&] { ++device; });
    Haptics::ResetCount();
    Haptics::LightImpact();
    Haptics::SetBackend(nullptr);
    EventTrace::SetSink(nullptr);
    EXPECT_EQ(Haptics::pulseCount(), 1);
    EXPECT_EQ(device, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("event":"haptic","kind":"light")"), std::string::npos);
}

}  // namespace
}  // namespace engine
