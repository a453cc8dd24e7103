/*
 * Starts the desktop program: parses the arguments, then hands over to exactly one mode and
 * returns its status. The order of the checks sets precedence, with help first, then a screenshot,
 * the window and the headless commands.
 */
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/DumpCommand.h"
#include "app/HeadlessGame.h"
#include "app/LevelCheck.h"
#include "app/Options.h"
#include "app/WindowGame.h"
#include "engine/render/Window.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::Options::Parse(args, error);
    // Bad arguments end with status 2, distinct from the 1 for a missing display.
    if (!options) {
        std::fprintf(stderr, "railleap: %s\n%s", error.c_str(), app::Options::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", app::Options::Usage().c_str());
        return 0;
    }
    // Tested before the display check, because the screenshot driver opens its own hidden window
    // and reports its own failure.
    if (!options->screenshot.empty()) {
        app::ScreenshotDriver screenshot(*options);
        return app::RunHeadless(*options, &screenshot);
    }
    if (!options->headless) {
        // Said before anything loads, so a machine without a desktop gets one clear line.
        if (!engine::Window::HasDisplay()) {
            std::fprintf(stderr, "%s\n", app::NoDisplayMessage().c_str());
            return 1;
        }
        app::WindowDriver window(*options);
        return app::RunHeadless(*options, &window);
    }
    // Reached only with headless set; a dump wins over a level check.
    if (!options->dump.empty())
        return app::DumpCommand::Run(options->dump, options->resources, std::cout, std::cerr);
    if (options->checkLevels) return app::CheckLevels(*options);
    return app::RunHeadless(*options);
}
