#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace app {

// `railleap --dump PATH`: prints the tree that the template or scene at PATH builds, as JSON
// in the format it was read from, without waking anything. Reading the output back builds
// the same tree.
class DumpCommand {
  public:
    // Reads from resourceRoot ("" for the default root). Returns the process exit code: 0 when
    // printed, 1 when missing or malformed, 2 when resourceRoot is not a folder (with the
    // reason on err).
    static int Run(std::string_view path, const std::string& resourceRoot, std::ostream& out,
                   std::ostream& err);
};

}  // namespace app
