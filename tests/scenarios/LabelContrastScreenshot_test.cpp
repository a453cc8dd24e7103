// Every label of the main menu, play, the shop and both end screens reads against what lies
// behind it, as the window draws it: a contrast table over the labels of each screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/characters/ScreenProjection.h"
#include "game/rewards/EndLevelUIController.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopUIController.h"
#include "game/ui/UiFind.h"
#include "scenarios/ScreenshotWorld.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
namespace game {
namespace {

constexpr int kW = testing_support::ScreenshotRig::kWidth;
constexpr int kH = testing_support::ScreenshotRig::kHeight;
constexpr double kLeast = 4.5;  // the contrast every label must reach

// Relative luminance of an sRGB pixel, as contrast ratios are defined on it.
double Luminance(const uint8_t* p) {
    auto lin = [](uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

double Ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Row {
    std::string label, text;
    double fill = 0, behind = 0, ratio = 0;  // luminances, and the contrast between them
    int pixels = 0;                          // of the letters' fill; 0: nothing shows
};

std::string PathOf(const engine::GameObject& o) {
    std::string path = o.name;
    for (const engine::GameObject* p = o.parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

void CollectLabels(engine::GameObject& o, std::vector<engine::Text*>& out) {
    if (!o.activeInHierarchy()) return;
    if (engine::Text* t = o.GetComponent<engine::Text>();
        t && t->isActiveAndEnabled() && t->color.a > 0.01f &&
        t->text.find_first_not_of(' ') != std::string::npos)
        out.push_back(t);
    for (const auto& c : o.children())
        CollectLabels(*c, out);
}

class LabelContrastScreenshot : public testing::ScreenshotWorld {
  protected:
    std::vector<uint8_t> Picture(const char* name) {
        rig.Shoot(*scene, name);
        return rig.pixels();
    }

    // One label measured on the picture as drawn: its letters are found by drawing them
    // once more in a far colour (what changes most is the letters' fill), and what lies
    // behind them is the ring two to three pixels out from the fill: the outline where the
    // label has one, else the backdrop (the letters' soft edge, one pixel out, is left out).
    // The label's contrast is the one that nine tenths of that ring reach.
    Row Measure(engine::Text& text, const std::vector<uint8_t>& shown) {
        Row row{PathOf(text.gameObject()), text.text};
        const engine::Color kept = text.color;
        text.color = {kept.r > 0.5f ? 0.0f : 1.0f, kept.g > 0.5f ? 0.0f : 1.0f,
                      kept.b > 0.5f ? 0.0f : 1.0f, kept.a};
        const std::vector<uint8_t> other = Picture("LabelContrastProbe");
        text.color = kept;

        std::vector<int> change(size_t(kW) * kH);
        int most = 0;
        for (size_t i = 0; i < change.size(); ++i) {
            for (int c = 0; c < 3; ++c)
                change[i] += std::abs(int(shown[i * 4 + c]) - int(other[i * 4 + c]));
            most = std::max(most, change[i]);
        }
        if (most < 60) return row;  // covered by something else: nothing of it shows
        std::vector<uint8_t> fill(change.size());
        int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
        std::vector<double> fills;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = size_t(y) * kW + x;
                if (change[i] * 10 < most * 6) continue;
                fill[i] = 1;
                fills.push_back(Luminance(&shown[i * 4]));
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        std::nth_element(fills.begin(), fills.begin() + fills.size() / 2, fills.end());
        row.fill = fills[fills.size() / 2];
        row.pixels = int(fills.size());

        // The nearest fill pixel within three, by the larger of the two offsets.
        auto near = [&](int x, int y, int reach) {
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int u = x + dx, v = y + dy;
                    if (u >= 0 && v >= 0 && u < kW && v < kH && fill[size_t(v) * kW + u])
                        return true;
                }
            return false;
        };
        std::vector<double> ratios, behind;
        for (int y = std::max(y0 - 3, 0); y <= std::min(y1 + 3, kH - 1); ++y)
            for (int x = std::max(x0 - 3, 0); x <= std::min(x1 + 3, kW - 1); ++x) {
                const size_t i = size_t(y) * kW + x;
                if (fill[i] || near(x, y, 1) || !near(x, y, 3)) continue;
                const double l = Luminance(&shown[i * 4]);
                behind.push_back(l);
                ratios.push_back(Ratio(row.fill, l));
            }
        if (ratios.empty()) return row;
        std::sort(ratios.begin(), ratios.end());
        const size_t tenth = ratios.size() / 10;
        row.ratio = ratios[tenth];
        std::sort(behind.begin(), behind.end(), [&](double a, double b) {
            return std::abs(a - row.fill) < std::abs(b - row.fill);
        });
        row.behind = behind[tenth];
        return row;
    }

    // Measures every label shown under the roots and checks each; prints the table.
    void Table(const char* screen, std::initializer_list<engine::GameObject*> roots) {
        const std::vector<uint8_t> shown = Picture(screen);
        std::vector<engine::Text*> labels;
        for (engine::GameObject* root : roots)
            if (root) CollectLabels(*root, labels);
        int measured = 0;
        std::printf("%s\n  %-64s %-18s %6s %6s %6s\n", screen, "label", "text", "fill", "behind",
                    "ratio");
        for (engine::Text* t : labels) {
            const Row row = Measure(*t, shown);
            if (row.pixels == 0) continue;
            ++measured;
            std::printf("  %-64s %-18.18s %6.3f %6.3f %6.2f\n", row.label.c_str(), row.text.c_str(),
                        row.fill, row.behind, row.ratio);
            EXPECT_GE(row.ratio, kLeast)
                << screen << ": " << row.label << " \"" << row.text << "\"";
        }
        EXPECT_GT(measured, 0) << screen << ": no label shows";
    }

    engine::GameObject& Canvas() { return ui().gameObject(); }
};

TEST_F(LabelContrastScreenshot, EveryLabelOfTheMenuPlayTheShopAndTheEndScreensReads) {
    Load();
    UntilMainMenu();
    // The hint's label pulses its alpha down to a half: measured at the faintest.
    engine::Text* hint = FindUi<engine::Text>(FindUiObject(Canvas(), "ControllerSection"), "Text");
    ASSERT_NE(hint, nullptr);
    Frames(40);
    for (int i = 0; i < 90 && hint->color.a > 0.52f; ++i)
        Frames(1);
    EXPECT_LE(hint->color.a, 0.52f);
    Table("ContrastMainMenu", {&Canvas()});

    ShopManager& shop = *RootManager::Current()->shopManager;
    ASSERT_TRUE(shop.shopButton);
    shop.shopButton->Click();
    Frames(60);
    ASSERT_TRUE(shop.activeUiController);
    Table("ContrastShop", {&shop.activeUiController->gameObject()});
    shop.activeUiController->CloseShop();
    Frames(30);

    gm().StartGame();
    Frames(60);
    // The interface and the labels the level shows in its world (the rivals' names).
    Table("ContrastInPlay", {&Canvas(), gm().world.get()});

    gm().numCoins = 1234;
    gm().RunWinStage();
    Frames(60 + 30 + 270);  // the outcome, the darkening, both buttons' pop-ins
    ASSERT_TRUE(ui().endLevelUi);
    Table("ContrastSuccess", {&ui().endLevelUi->gameObject()});
}

TEST_F(LabelContrastScreenshot, EveryLabelOfTheFailScreenReads) {
    ToFailScreen();
    Table("ContrastFail", {&ui().endLevelUi->gameObject()});
}

// A rival's name over the island, measured once the rival runs in view.
TEST_F(LabelContrastScreenshot, ARivalsNameReadsOverTheIsland) {
    store->SetInt(PlayerPreferences::LEVEL, 3);
    Load();
    Play();
    const glm::vec2 screen = engine::Screen::size();
    bool inView = false;
    for (int i = 0; i < 60 * 12 && !inView && Events("knocked_off").empty(); ++i) {
        Frames(1);
        for (const auto& rival : gm().enemyChars) {
            const glm::vec3 at =
                WorldToScreenPoint(*scene, rival->transform().Find("NameLabel")->position());
            inView = inView || (at.z > 0.0f && at.x > 80.0f && at.x < screen.x - 80.0f &&
                                at.y > 80.0f && at.y < screen.y - 80.0f);
        }
    }
    ASSERT_TRUE(inView) << "no rival came into view before its knock-off";
    Table("ContrastRivalName", {gm().world.get()});
}

}  // namespace
}  // namespace game
#endif
