#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace app {

// Watches the level templates' files while the game runs in a window, so a designer sees a
// saved template without a restart. Each Poll() compares what the files hold with the last
// look; a changed template is read again and replaces the one the game sets up
// from the next level set-up on. A template that no longer reads keeps the previous one, and
// the poll returns a message naming the file and the field at fault.
class LevelWatcher {
  public:
    // Templates 1 to count, under the resource root in use.
    explicit LevelWatcher(int count);

    // One line per template read again or refused since the last poll.
    std::vector<std::string> Poll();

  private:
    std::map<int, size_t> _seen;  // each template's fingerprint at the last look
    int _count;
};

}  // namespace app
