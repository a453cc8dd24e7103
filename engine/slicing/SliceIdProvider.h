#pragma once

namespace engine {

// Fresh slice ids for the whole program, counting up from 1 (0 means "never cut").
class SliceIdProvider {
  public:
    static int GetNextSliceId();
};

}  // namespace engine
