// The interface font that ships with the resources draws every character the game writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/ui/Font.h"

namespace {

namespace fs = std::filesystem;
using engine::Font;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every "text" value anywhere in a JSON tree.
void CollectTexts(const nlohmann::json& j, std::string& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "text" && it->is_string()) out += it->get<std::string>();
            CollectTexts(*it, out);
        }
    } else if (j.is_array()) {
        for (const auto& e : j)
            CollectTexts(e, out);
    }
}

TEST(InterfaceFontTest, TheResourcesFontIsTheDefaultAndDrawsEveryCharacterOfTheGame) {
    const fs::path root = engine::Resources::DefaultRoot();
    ASSERT_TRUE(engine::Resources::SetRoot(root));
    Font::SetDefaultPath("");
    EXPECT_EQ(fs::path(Font::DefaultPath()), root / "Fonts/Interface.otf");
    std::string error;
    auto font = Font::Load(Font::DefaultPath(), error);
    ASSERT_TRUE(font) << error;

    // The labels of the templates and scenes, the name list, and printable ASCII, which the
    // numbers, the shop's labels and the game's own messages are written in.
    std::string all;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() == ".json")
            CollectTexts(nlohmann::json::parse(Slurp(e.path()), nullptr, false), all);
        else if (e.path().extension() == ".txt" && e.path().parent_path() == root / "Util")
            all += Slurp(e.path());
    }
    for (char c = ' '; c < 0x7F; ++c)
        all += c;
    std::set<uint32_t> missing;
    for (size_t i = 0; i < all.size();) {
        const uint32_t c = Font::NextCodepoint(all, i);
        if (c >= 0x20 && !font->Has(c)) missing.insert(c);
    }
    EXPECT_TRUE(missing.empty()) << "the font lacks U+" << std::hex << *missing.begin()
                                 << " (run tools/fontsubset/subset-font)";

    // A font given by path replaces it, and an empty path goes back to it.
    Font::SetDefaultPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(Font::DefaultPath(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Font::SetDefaultPath("");
    EXPECT_EQ(fs::path(Font::DefaultPath()), root / "Fonts/Interface.otf");
}

}  // namespace
