#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace tools {

// A generator's one optional argument, the folder it writes into, read from argv[first]
// on: --help (or -h) prints the usage and ends with 0; an option, or a second argument, is
// never taken for a folder: the usage goes to stderr and the program ends with 2.
struct FolderArgument {
    std::filesystem::path folder;
    int exitNow = -1;  // the status to end with at once, or -1 to go on
};

inline FolderArgument ReadFolderArgument(int argc, char** argv, int first, const char* tool,
                                         const char* fallback, const char* usage) {
    for (int i = first; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(usage, stdout);
            return {{}, 0};
        }
        if (a.starts_with("-") || i > first) {
            std::fprintf(stderr, "%s: unknown argument %s\n%s", tool, argv[i], usage);
            return {{}, 2};
        }
    }
    return {first < argc ? std::filesystem::path(argv[first]) : std::filesystem::path(fallback),
            -1};
}

}  // namespace tools
