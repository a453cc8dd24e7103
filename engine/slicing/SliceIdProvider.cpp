#include "engine/slicing/SliceIdProvider.h"

namespace engine {

int SliceIdProvider::GetNextSliceId() {
    // Main thread only, like everything that cuts.
    static int last = 0;
    return ++last;
}

}  // namespace engine
