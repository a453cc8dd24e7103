/*
 * Pins down the exact text of trace lines, from an Emit call through the clock of a scene to the
 * sink that receives the finished JSON. The sink is shared by the process and here writes into a
 * vector local to each test, so each test clears it before that vector goes away. Numbers, odd
 * text, explicit frames, several scenes and haptic pulses are covered in turn.
 */
#include "engine/services/EventTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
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
    // The byte 0xFF is never valid UTF-8, so it comes out as the replacement character, bytes EF
    // BF BD. TraceJson goes in as JSON, without quotes around it.
    EventTrace::Emit("odd", {{"name", std::string("bad\xff")}, {"obj", TraceJson{"{\"a\":1}"}}});
    EventTrace::SetSink(nullptr);
    // With no sink set the event is dropped, so the count below stays at three.
    EventTrace::Emit("unseen");

    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              R"({"frame":12,"t":0.2,"event":"death","cause":"trap","counted":true,"left":3})");
    EXPECT_EQ(lines[1], R"({"frame":12,"t":0.2,"event":"sfx","name":"Jump","pitch":1.5})");
    EXPECT_EQ(lines[2],
              "{\"frame\":12,\"t\":0.2,\"event\":\"odd\",\"name\":\"bad\xEF\xBF\xBD\","
              "\"obj\":{\"a\":1}}");
}

TEST(EventTraceTest, NumbersPrintAsTheShortestTextThatReadsBackTheSameValue) {
    std::vector<std::string> lines;
    EventTrace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    // Includes negative zero, the largest finite float and the smallest one above zero, where
    // shortest printing is easiest to get wrong.
    const float floats[] = {0.2f, 1.0f / 3.0f, 1.0f, -0.0f, 1e20f, 1e-7f, 3.4028235e38f, 1e-45f};
    for (float f : floats)
        EventTrace::EmitAt(1, 0.1, "f", {{"v", f}});
    const double doubles[] = {0.1, 2.0 / 3.0, 16.0, 1e300};
    for (double d : doubles)
        EventTrace::EmitAt(1, 0.1, "d", {{"v", d}});
    // JSON has no way to write infinity or NaN, so both become null.
    EventTrace::EmitAt(1, 0.1, "odd", {{"inf", INFINITY}, {"nan", std::nanf("")}});
    EventTrace::SetSink(nullptr);

    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], R"({"frame":1,"t":0.1,"event":"f","v":0.2})");
    EXPECT_EQ(lines[1], R"({"frame":1,"t":0.1,"event":"f","v":0.33333334})");
    EXPECT_EQ(lines[2], R"({"frame":1,"t":0.1,"event":"f","v":1.0})") << "still reads as a real";
    EXPECT_EQ(lines[3], R"({"frame":1,"t":0.1,"event":"f","v":-0.0})");
    EXPECT_EQ(lines[4], R"({"frame":1,"t":0.1,"event":"f","v":1e+20})");
    EXPECT_EQ(lines[9], R"({"frame":1,"t":0.1,"event":"d","v":0.6666666666666666})");
    EXPECT_EQ(lines[12], R"({"frame":1,"t":0.1,"event":"odd","inf":null,"nan":null})");
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(nlohmann::json::parse(lines[i])["v"].get<float>(), floats[i]) << lines[i];
    for (size_t i = 0; i < std::size(doubles); ++i)
        EXPECT_EQ(nlohmann::json::parse(lines[8 + i])["v"].get<double>(), doubles[i])
            << lines[8 + i];
}

TEST(EventTraceTest, AnEventCanNameTheFrameItBelongsTo) {
    std::vector<std::string> lines;
    EventTrace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    Scene scene;
    for (int i = 0; i < 4; ++i)
        scene.Tick(1.0 / 60.0);
    // Four ticks leave the frame count at 4, so this event names frame 5 and its time, 5/60,
    // before that frame has run.
    EventTrace::EmitAt(scene.clock().frameCount + 1, 5 / 60.0, "input", {{"command", "hold"}});
    EventTrace::Emit("bad_json", {{"report", TraceJson{"{not json"}}, {"ctl", "a\x01\n"}});
    EventTrace::SetSink(nullptr);
    // The clock has added up four steps, which need not print like 4/60, so the expected text is
    // taken from the clock itself.
    const std::string t = nlohmann::json(scene.clock().time).dump();

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"frame":5,"t":0.08333333333333333,"event":"input","command":"hold"})");
    EXPECT_EQ(lines[1], R"({"frame":4,"t":)" + t +
                            R"(,"event":"bad_json","report":"{not json",)"
                            R"("ctl":"a\u0001\n"})")
        << "text that is not JSON is kept as a string, not thrown";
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
    // Being created later makes this the newest scene, yet the tick of the older one below must
    // still stamp its own frame, 4.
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
    // The count is kept across tests, so it starts from zero here.
    Haptics::ResetCount();
    Haptics::LightImpact();
    // The backend refers to the local device counter and must be removed before the test returns.
    Haptics::SetBackend(nullptr);
    EventTrace::SetSink(nullptr);
    EXPECT_EQ(Haptics::pulseCount(), 1);
    EXPECT_EQ(device, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("event":"haptic","kind":"light")"), std::string::npos);
}

}  // namespace
}  // namespace engine
