#include "engine/services/EventTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/services/Haptics.h"

namespace engine {
namespace {

TEST(EventTraceTest, LinesStartWithFrameTimeAndEventThenTheFieldsInOrder) {
    std::vector<std::string> lines;
    EventTrace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    Time::Reset();
    Time::frameCount = 12;
    Time::time = 0.2;
    EventTrace::Emit("death", {{"cause", "trap"}, {"counted", true}, {"left", 3}});
    EventTrace::Emit("sfx", {{"name", "Jump"}, {"pitch", 1.5f}});
    EventTrace::Emit("odd", {{"name", std::string("bad\xff")}, {"obj", TraceJson{"{\"a\":1}"}}});
    EventTrace::SetSink(nullptr);
    EventTrace::Emit("unseen");
    Time::Reset();

    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              R"({"frame":12,"t":0.2,"event":"death","cause":"trap","counted":true,"left":3})");
    EXPECT_EQ(lines[1], R"({"frame":12,"t":0.2,"event":"sfx","name":"Jump","pitch":1.5})");
    EXPECT_EQ(lines[2],
              "{\"frame\":12,\"t\":0.2,\"event\":\"odd\",\"name\":\"bad\xEF\xBF\xBD\","
              "\"obj\":{\"a\":1}}");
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
