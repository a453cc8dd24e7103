/*
 * Turns the argument list into an Options value or a one-line error. Parse walks the arguments
 * once and passes numbers through strict helpers, which accept a text only when all of it is used.
 * Combinations of options are checked after the walk, so their order on the command line does not
 * matter. The first fault ends the parse, and no partly filled Options is returned. Options not
 * given stay empty or false, which is how the later checks tell that they were left out.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Printable.h"

namespace app {
namespace {

// from_chars stops at the first character it cannot use without calling that an error, so the end
// pointer must reach the end of the text: 12a is refused. An empty text and a number too large for
// long long come back as errors in ec. A refused text such as -5 may still have changed out, so
// callers must look at the result first.
bool ParseCount(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// Decimal only, as --frames: no spaces, no sign, no hexadecimal, no infinity or NaN.
bool ParseSeconds(const std::string& text, double& out) {
    // Leaving here on an empty text keeps front() valid below.
    if (text.empty()) return false;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    // from_chars reads inf and nan as numbers, hence isfinite. It also reads -0, which passes out
    // >= 0, hence the look at the first character. An exponent is allowed: 1e3 is 1000.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out) &&
           out >= 0 && text.front() != '-';
}

// Four plain numbers joined by commas; the size must not be empty.
std::optional<Options::SafeArea> ParseSafeArea(const std::string& text) {
    double v[4];
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth number takes all the text that is left, so in 1,2,3,4,5 it would be 4,5,
        // which ParseSeconds refuses.
        size_t comma = i < 3 ? text.find(',', at) : text.size();
        if (comma == std::string::npos) return std::nullopt;
        if (!ParseSeconds(text.substr(at, comma - at), v[i])) return std::nullopt;
        at = comma + 1;
    }
    // Negative numbers are already refused, so this catches a width or height of 0.
    if (!(v[2] > 0) || !(v[3] > 0)) return std::nullopt;
    return Options::SafeArea{static_cast<float>(v[0]), static_cast<float>(v[1]),
                             static_cast<float>(v[2]), static_cast<float>(v[3])};
}

// "WxH": two whole numbers of pixels joined by an x, each within the sides a picture may have.
std::optional<Options::ScreenSize> ParseScreen(const std::string& text) {
    // Splits at the first x: 1280x720x2 leaves 720x2 as the height, which ParseCount refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    long long w = 0, h = 0;
    if (!ParseCount(text.substr(0, x), w) || !ParseCount(text.substr(x + 1), h))
        return std::nullopt;
    // The range is tested in long long, before the casts to int below, so a huge side cannot wrap
    // into it. Both end values are allowed.
    auto fits = [](long long side) {
        return side >= Options::kMinScreenSide && side <= Options::kMaxScreenSide;
    };
    if (!fits(w) || !fits(h)) return std::nullopt;
    return Options::ScreenSize{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

// Parse does not fill in the defaults quoted here: without --seconds or --at those fields stay
// empty, and whoever reads them has to supply the default.
std::string Options::Usage() {
    return "usage: railleap [options]\n"
           "  --help            show this help and exit\n"
           "  --headless        run without a window, sound device or real clock (1/60 s "
           "frames)\n"
           "  --frames N        stop after N frames (not with --seconds)\n"
           "  --seconds S       stop after S seconds of game time (not with --frames; "
           "default 60)\n"
           "  --seed N          fix the random source\n"
           "  --resources DIR   load resources from DIR instead of the packaged ones\n"
           "  --data-dir DIR    keep the player's data and the analytics log in DIR\n"
           "  --script FILE     headless: feed input from FILE (see docs/headless.md)\n"
           "  --trace FILE      headless: write game events to FILE, one JSON object a line;\n"
           "                    never over the player's data, the script or the game's files\n"
           "  --dump PATH       headless: print the tree a template or scene builds, then "
           "exit\n"
           "  --bot [human]     headless: the game plays itself; human: with a player's\n"
           "                    reaction times and misjudgements (seeded)\n"
           "  --levels N        headless, with --bot: stop after N levels, one line each\n"
           "  --check-levels    headless: the bot must win every level template and a held\n"
           "                    screen lose all but the first, the human-like player's win\n"
           "                    rates follow the curve; exit 1 naming one that fails\n"
           "  --economy         with --check-levels: the coins per level and the levels to\n"
           "                    each price of the shop\n"
           "  --level N         start at level template N, in a store of this run only\n"
           "  --screen WxH      the headless screen's size in pixels (default 720x1280); the\n"
           "                    window's first size\n"
           "  --safe-area X,Y,W,H  the screen's safe area in pixels from the bottom left\n"
           "  --orientation portrait|landscape  the orientation the screen reports\n"
           "  --screenshot FILE write a PNG of the frame at --at seconds (headless timing), "
           "then exit\n"
           "  --at S            the time of the screenshot (default 0: the first frame)\n"
           "  --font FILE       the interface's TrueType font\n"
           "  --scene PATH      play the scene at resource PATH (Scenes/Sandbox) instead of "
           "the game\n";
}

// Each failing return leaves a message in error; on success error is not touched. When an option
// with a value is given twice, the last value wins.
std::optional<Options> Options::Parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It does so whatever the text looks like: --trace --bot makes --bot the file name. It
        // sets error itself, so callers only return.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad option behind it is still an error.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bot") {
            o.bot = true;
            // The word human is optional, so it is looked at before it is consumed. Anything else
            // stays for the next round of the loop: --bot --levels 3 reads --levels as an option,
            // while --bot fast fails on fast as an unknown one.
            if (i + 1 < args.size() && args[i + 1] == "human") {
                o.humanBot = true;
                ++i;
            }
        } else if (a == "--check-levels") {
            o.checkLevels = true;
        } else if (a == "--economy") {
            o.economy = true;
        } else if (a == "--level") {
            long long n;
            if (!value(v)) return std::nullopt;
            // ParseCount lets 0 through, but templates count from 1.
            if (!ParseCount(v, n) || n < 1) {
                error = "--level needs a level template number of at least 1, not '" +
                        engine::Printable(v) + "'";
                return std::nullopt;
            }
            o.level = n;
        } else if (a == "--levels") {
            long long n;
            if (!value(v)) return std::nullopt;
            if (!ParseCount(v, n) || n < 1) {
                error = "--levels needs a whole number of levels of at least 1, not '" + v + "'";
                return std::nullopt;
            }
            o.levels = n;
        } else if (a == "--safe-area") {
            if (!value(v)) return std::nullopt;
            auto area = ParseSafeArea(v);
            if (!area) {
                error =
                    "--safe-area needs X,Y,W,H: four pixel numbers, X and Y not negative, W and "
                    "H above 0, not '" +
                    engine::Printable(v) + "'";
                return std::nullopt;
            }
            o.safeArea = *area;
        } else if (a == "--screen") {
            if (!value(v)) return std::nullopt;
            auto screen = ParseScreen(v);
            if (!screen) {
                error = "--screen needs WxH: two whole numbers of pixels from " +
                        std::to_string(kMinScreenSide) + " to " + std::to_string(kMaxScreenSide) +
                        ", such as 1280x720, not '" + engine::Printable(v) + "'";
                return std::nullopt;
            }
            o.screen = *screen;
        } else if (a == "--orientation") {
            if (!value(v)) return std::nullopt;
            if (v != "portrait" && v != "landscape") {
                error =
                    "--orientation is portrait or landscape, not '" + engine::Printable(v) + "'";
                return std::nullopt;
            }
            o.orientation = v;
        } else if (a == "--frames") {
            long long n;
            if (!value(v)) return std::nullopt;
            if (!ParseCount(v, n)) {
                error =
                    "--frames needs a whole number of frames, not '" + engine::Printable(v) + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return std::nullopt;
            if (!ParseSeconds(v, s)) {
                error = "--seconds needs a number of seconds, not '" + engine::Printable(v) + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return std::nullopt;
            if (!ParseCount(v, n)) {
                error = "--seed needs a whole number, not '" + engine::Printable(v) + "'";
                return std::nullopt;
            }
            // n is not negative here, so the cast keeps its value; the largest seed accepted is
            // the largest long long.
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--at") {
            double s;
            if (!value(v)) return std::nullopt;
            if (!ParseSeconds(v, s)) {
                error = "--at needs a number of seconds, not '" + engine::Printable(v) + "'";
                return std::nullopt;
            }
            // The screenshot's frame is counted in a long long; a time past that has no frame.
            if (std::floor(s * 60.0 + 1e-6) >= engine::HeadlessHost::kMaxFrames) {
                // At 60 frames a second, 2.5 s is frame 150. The added 1e-6 keeps a product that
                // falls just short of a whole number from being rounded down a frame.
                error = "--at " + engine::Printable(v) + " is past the last frame a run reaches (" +
                        std::to_string(static_cast<long long>(engine::HeadlessHost::kMaxFrames)) +
                        " frames of 1/60 s)";
                return std::nullopt;
            }
            o.at = s;
        } else if (a == "--screenshot" || a == "--font") {
            if (!value(v)) return std::nullopt;
            // These fields are plain strings in which empty means not given, so an empty value
            // would silently drop the option.
            if (v.empty()) {
                error = "option " + a + " needs a non-empty value";
                return std::nullopt;
            }
            (a == "--font" ? o.font : o.screenshot) = v;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "option --scene needs a resource path, such as Scenes/Sandbox";
                return std::nullopt;
            }
            o.scene = v;
        } else if (a == "--resources" || a == "--data-dir" || a == "--script" || a == "--trace" ||
                   a == "--dump") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "option " + a + " needs a non-empty value";
                return std::nullopt;
            }
            // The last branch stands for --dump without testing for it. An option added to the
            // condition above needs its own case here, or its value lands in dump.
            std::string& field = a == "--resources"  ? o.resources
                                 : a == "--data-dir" ? o.dataDir
                                 : a == "--script"   ? o.script
                                 : a == "--trace"    ? o.trace
                                                     : o.dump;
            field = v;
        } else {
            error = "unknown option '" + engine::Printable(a) + "'";
            return std::nullopt;
        }
    }
    // Tests whether the options were given, not their values, so --frames 0 with --seconds 0 is
    // refused too.
    if (o.frames && o.seconds) {
        error = "--frames and --seconds both say when to stop; give one of them";
        return std::nullopt;
    }
    if (o.levels && !o.bot) {
        error = "--levels counts the levels the bot plays; add --bot";
        return std::nullopt;
    }
    if (o.economy && !o.checkLevels) {
        error = "--economy is measured by the level check; add --check-levels";
        return std::nullopt;
    }
    if (o.level && (o.checkLevels || !o.scene.empty())) {
        error = "--level starts the game at a template; leave out --check-levels and --scene";
        return std::nullopt;
    }
    // --levels and --economy need no test here: by this point the first implies --bot and the
    // second --check-levels.
    if (!o.scene.empty() && (o.bot || o.checkLevels)) {
        error = "the bot and the level check play the game's own scene; leave out --scene";
        return std::nullopt;
    }
    // at is empty unless given, so even --at 0 needs a --screenshot.
    if (o.at && o.screenshot.empty()) {
        error = "--at gives the time of a screenshot; add --screenshot FILE";
        return std::nullopt;
    }
    if (!o.screenshot.empty() && (o.frames || o.seconds)) {
        error = "--screenshot stops at its --at time; leave out --frames and --seconds";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
