#include "engine/core/EnumText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Numbers out of order and with a gap, as data files may number them.
enum class Weather { Sun = 3, Rain = 0, Fog = 7 };

}  // namespace

template <>
struct engine::EnumNames<Weather> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Sun", 3}, {"Rain", 0}, {"Fog", 7}};
    }
};

namespace {

TEST(EnumTextTest, EachValueReadsAsItsNameAndAnUnnamedOneAsAQuestionMark) {
    EXPECT_STREQ(engine::EnumText(Weather::Sun), "Sun");
    EXPECT_STREQ(engine::EnumText(Weather::Rain), "Rain");
    EXPECT_STREQ(engine::EnumText(Weather::Fog), "Fog");
    EXPECT_STREQ(engine::EnumText(static_cast<Weather>(1)), "?");
    // The text stays where it is: a caller may keep the pointer.
    EXPECT_EQ(engine::EnumText(Weather::Fog), engine::EnumText(Weather::Fog));
}

}  // namespace
