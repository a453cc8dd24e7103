#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// The command line of railleap.
struct Options {
    bool help = false;
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<unsigned long long> seed;  // --seed N: fixes the random source
    std::string resources;                   // --resources DIR: resource root
    std::string dataDir;                     // --data-dir DIR: store and analytics log
    std::string script;                      // --script FILE: headless input
    std::string trace;                       // --trace FILE: game events as JSON lines
    std::string dump;                        // --dump PATH: print a template's tree and exit
    std::string screenshot;                  // --screenshot FILE: a PNG of one frame, then exit
    std::optional<double> at;                // --at S: the screenshot's time
    std::string font;                        // --font FILE: the interface's TrueType font
    bool bot = false;                        // --bot: the game plays itself
    bool humanBot = false;                   // --bot human: with a player's timing
    std::optional<long long> levels;         // --levels N: end after N levels (with --bot)
    // --safe-area X,Y,W,H: the screen's safe area in pixels from the bottom left.
    struct SafeArea {
        float x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<SafeArea> safeArea;
    // --screen WxH: the headless screen's size in pixels (the window's first size).
    struct ScreenSize {
        int width = 0, height = 0;
    };
    static constexpr int kMinScreenSide = 64, kMaxScreenSide = 8192;
    std::optional<ScreenSize> screen;
    std::string orientation;   // --orientation portrait|landscape
    bool checkLevels = false;  // --check-levels: every template, bot and held
    bool economy = false;      // --economy: with --check-levels, the coins a player earns
    // --level N: start at level template N, from a store of this run only.
    std::optional<long long> level;
    std::string scene;  // --scene PATH: the scene to play instead of the game

    // Parses argv. On a bad option returns nullopt and puts a one-line message in error.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace app
