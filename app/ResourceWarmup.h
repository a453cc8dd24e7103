#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace app {

// Reads every asset under the resource root (templates, models, materials, pictures,
// sounds, texts) into the resource cache ahead of the scene's load, a few at a time, so
// that a host can spread the reading over tasks of its own and the load itself finds
// them read. Scenes are left to their loader. An asset that cannot be read is passed over
// without a word: the load that needs it says why.
class ResourceWarmup {
  public:
    // Lists the files under the root as it is now; what each is, is found out as it is read.
    ResourceWarmup();
    // Reads the next files until `seconds` have gone (at least one); false once all are.
    bool Step(double seconds);
    std::size_t remaining() const { return _items.size() - _next; }

  private:
    struct Item {
        std::string path;  // the resource path, without the extension
        std::string extension;
    };
    std::vector<Item> _items;
    std::size_t _next = 0;
};

}  // namespace app
