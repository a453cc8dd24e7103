#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text from outside (arguments, file names, script lines) as it may be shown in a message:
// printable ASCII and well-formed UTF-8 letters stay as they are; control bytes, bytes
// that are not UTF-8, invisible marks (byte-order mark, direction overrides) and the
// backslash itself are written as \xNN (backslash as \\), so a message is never cut at a
// NUL and never carries raw bytes to a terminal.
std::string Printable(std::string_view text);

}  // namespace engine
