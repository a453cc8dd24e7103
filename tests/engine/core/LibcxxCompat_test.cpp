// The standard library's number text, which the game's traces, scene files and stored data
// depend on: every build must write and read exactly the same text. The web build supplies
// the floating-point parts itself (engine/core/LibcxxCompat.h); the expected texts are the
// desktop library's.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Prints through the plain to_chars overload, which picks the shortest digits that read back as
// the same value of type T. The type has to reach the call unchanged: 0.1f widened to double would
// give 0.10000000149011612. to_chars writes no terminating zero, so the string is built from the
// two pointers.
template <class T>
std::string Text(T value) {
    char buffer[128];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc{});
    return std::string(buffer, end);
}

// One row of a table. The value is held as T, so a float row is rounded to float before it is
// printed.
template <class T>
struct Shortest {
    T value;
    const char* text;
};

// The shorter of the two notations wins and a tie goes to fixed: 0.001 and 1e-03 both take five
// characters, so 0.001 is printed, while 0.0001 takes six against five for 1e-04.
TEST(CharconvTest, DoublesPrintTheShortestRoundTripInTheShorterNotation) {
    const Shortest<double> cases[] = {
        {0.1, "0.1"},
        {0.3, "0.3"},
        {1.0, "1"},
        {-0.0, "-0"},
        {100.0, "100"},
        {0.001, "0.001"},
        {1e-4, "1e-04"},  // scientific is one letter shorter
        {5e-5, "5e-05"},
        {2.0e-7, "2e-07"},
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {1e23, "1e+23"},
        {123456789.0, "123456789"},
        {123456.789, "123456.789"},
        {-2.5, "-2.5"},
        {4.35, "4.35"},
        // A whole number past 2^53 in fixed notation is its exact value, not digits and zeros.
        {1.2345678901234568e20, "123456789012345683968"},
        {9007199254740993.0, "9007199254740992"},
        {0.30000000000000004, "0.30000000000000004"},
        {5e-324, "5e-324"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {9.5367431640625e-07, "9.5367431640625e-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.value), c.text) << c.text;
}

// Digits are chosen against the neighbouring floats, but a whole number in fixed notation is still
// written out exactly: 123456790000.0f would be 1.2345679e+11 with 13 characters, so the 12
// characters of its stored value 123456790528 win.
TEST(CharconvTest, FloatsPrintTheirOwnShortestTextNotTheWidenedDouble) {
    const Shortest<float> cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {2.5f, "2.5"},
        {7.0e-3f, "0.007"},
        {1.0e-7f, "1e-07"},
        {1e10f, "1e+10"},
        {16777216.0f, "16777216"},
        {33554432.0f, "33554432"},
        {123456790000.0f, "123456790528"},
        {8.589973e9f, "8589973504"},
        {1.17549435e-38f, "1.1754944e-38"},
        {1e-45f, "1e-45"},
        {3.4028235e38f, "3.4028235e+38"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.value), c.text) << c.text;
}

TEST(CharconvTest, FixedPrecisionRoundsLikePrintf) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, 2.675, std::chars_format::fixed, 2);
    EXPECT_EQ(std::string(buffer, r.ptr), "2.67");  // 2.675 is stored just below
    r = std::to_chars(buffer, buffer + sizeof buffer, 1e21, std::chars_format::fixed, 0);
    EXPECT_EQ(std::string(buffer, r.ptr), "1000000000000000000000");
    // Three characters are offered and "123.5" needs five. The call has to report this instead of
    // writing past the end it was given.
    r = std::to_chars(buffer, buffer + 3, 123.5, std::chars_format::fixed, 1);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

TEST(CharconvTest, ShortestTextReadsBackAsTheSameValue) {
    // The seed is fixed and the standard defines this generator's output, so each platform tests
    // the same 20000 patterns.
    std::mt19937_64 bits(20261224);
    for (int i = 0; i < 20000; ++i) {
        // Random bits, not random values: they spread over the whole exponent range, so very large
        // and very small numbers come up as often as ordinary ones.
        uint64_t b = bits();
        double d;
        std::memcpy(&d, &b, sizeof d);
        float f;
        uint32_t b32 = static_cast<uint32_t>(b >> 17);
        std::memcpy(&f, &b32, sizeof f);
        // Infinities and NaNs are left out; a NaN compares unequal even to itself, so the check
        // below would fail on it.
        if (std::isfinite(d)) {
            std::string text = Text(d);
            double back = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), back);
            ASSERT_EQ(r.ec, std::errc{}) << text;
            ASSERT_EQ(back, d) << text;
        }
        if (std::isfinite(f)) {
            std::string text = Text(f);
            float back = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), back);
            ASSERT_EQ(r.ec, std::errc{}) << text;
            ASSERT_EQ(back, f) << text;
        }
    }
}

TEST(CharconvTest, ReadingTakesPlainDecimalsOnlyAndLeavesTheValueOnErrors) {
    struct Case {
        const char* text;
        std::errc ec;
        // Characters consumed, from the returned pointer. It is 0 when no number was found, but
        // covers the whole number when that is out of range: 5 for "1e400".
        size_t used;
        double value;  // -7 when untouched
    };
    const Case cases[] = {
        {"0.5", std::errc{}, 3, 0.5},
        {".5", std::errc{}, 2, 0.5},
        {"1.", std::errc{}, 2, 1.0},
        {"-0", std::errc{}, 2, -0.0},
        {"1e2x", std::errc{}, 3, 100.0},
        {"1e", std::errc{}, 1, 1.0},  // an exponent without digits is not part of the number
        {"1e+", std::errc{}, 1, 1.0},
        {"0x10", std::errc{}, 1, 0.0},  // no hexadecimal: the number is the 0
        {"4e-320", std::errc{}, 6, 4e-320},
        {"+1", std::errc::invalid_argument, 0, -7},
        {" 1", std::errc::invalid_argument, 0, -7},
        {"", std::errc::invalid_argument, 0, -7},
        {".", std::errc::invalid_argument, 0, -7},
        {"1e400", std::errc::result_out_of_range, 5, -7},
        {"1e-400", std::errc::result_out_of_range, 6, -7},
    };
    for (const auto& c : cases) {
        double value = -7;
        auto r = std::from_chars(c.text, c.text + std::strlen(c.text), value);
        EXPECT_EQ(r.ec, c.ec) << c.text;
        EXPECT_EQ(static_cast<size_t>(r.ptr - c.text), c.used) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        // -0.0 == 0.0 holds, so the comparison above cannot tell the two apart; the sign bit can.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
    }
    float f = -7;
    // 1e40 would fit a double but exceeds the largest float, about 3.4e38, so the range check has
    // to follow the target type.
    const std::string_view tooLarge = "1e40", infinite = "inf";
    auto r = std::from_chars(tooLarge.data(), tooLarge.data() + tooLarge.size(), f);
    EXPECT_EQ(r.ec, std::errc::result_out_of_range);
    EXPECT_EQ(f, -7.0f);
    r = std::from_chars(infinite.data(), infinite.data() + infinite.size(), f);
    EXPECT_EQ(r.ec, std::errc{});
    EXPECT_TRUE(std::isinf(f));
}

}  // namespace
