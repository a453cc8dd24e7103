#include "engine/core/Printable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(PrintableTest, KeepsTextAndLettersAndEscapesEverythingElse) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"play.txt: 1.5 hold", "play.txt: 1.5 hold"},
        {"Zoë café €5 \xF0\x9F\x9A\x82", "Zoë café €5 \xF0\x9F\x9A\x82"},  // UTF-8 letters stay
        {std::string("a\0b", 3), "a\\x00b"},                               // not cut at NUL
        {"tab\there\n", "tab\\x09here\\x0a"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"back\\slash", "back\\\\slash"},
        {"\x7f", "\\x7f"},
        {"\xff\xfe", "\\xff\\xfe"},           // not UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"\xe2\x82", "\\xe2\\x82"},           // cut short
        {"\xEF\xBB\xBF"
         "1",
         "\\xef\\xbb\\xbf1"},  // byte-order mark
        {"abc\xE2\x80\xAE"
         "gpj",
         "abc\\xe2\\x80\\xaegpj"},  // right-to-left override
        {"\xC2\x9B"
         "31m",
         "\\xc2\\x9b31m"},  // C1 control
    };
    for (const Case& c : cases)
        EXPECT_EQ(Printable(c.text), c.shown);
}

// Log lines quote keys and names from data files; they reach the terminal (or a sink) made
// printable, a line break within one included.
TEST(LogTest, MessagesAreMadePrintableBeforeTheyAreWritten) {
    std::vector<std::string> said;
    auto previous = Log::SetSink([&](std::string_view m) { said.emplace_back(m); });
    Log::Error("K.json: unknown field \"sp\x1b[2Jeed\xc3\"");
    Log::Warning("mesh \"a\nb\": NORMAL has another count than POSITION");
    Log::SetSink(previous);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "K.json: unknown field \"sp\\x1b[2Jeed\\xc3\"");
    EXPECT_EQ(said[1], "mesh \"a\\x0ab\": NORMAL has another count than POSITION");
}

}  // namespace
}  // namespace engine
