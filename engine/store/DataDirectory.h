#pragma once

#include <string>

namespace engine {

// Where the player's data lives: the --data-dir option when given, else
// $XDG_DATA_HOME/<folderName> (only an absolute XDG_DATA_HOME counts), else
// ~/.local/share/<folderName>. The program names its own folder.
class DataDirectory {
  public:
    // From the process environment; HOME falls back to the user's entry in the password
    // database. Empty when no folder can be worked out.
    static std::string Resolve(const std::string& option, const std::string& folderName);
    // The same rule with the environment given; null or empty variables count as unset.
    static std::string Resolve(const std::string& option, const std::string& folderName,
                               const char* xdgDataHome, const char* home);
    // Creates the folder and its missing parents with mode 0700, leaving existing ones as
    // they are. False, with a one-line reason in `error`, when it cannot be made.
    static bool Create(const std::string& dir, std::string& error);
};

}  // namespace engine
