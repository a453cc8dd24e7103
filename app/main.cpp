#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/DumpCommand.h"
#include "app/HeadlessGame.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::Options::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "railleap: %s\n%s", error.c_str(), app::Options::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", app::Options::Usage().c_str());
        return 0;
    }
    if (!options->headless) {
        std::fprintf(stderr, "railleap: the window is not built yet; run with --headless\n");
        return 1;
    }
    if (!options->dump.empty())
        return app::DumpCommand::Run(options->dump, options->resources, std::cout, std::cerr);
    return app::RunHeadless(*options);
}
