#pragma once

namespace engine {

// The game's display settings, which the window host honours: the picture is rendered
// `renderWidth` pixels wide (its height follows the window's shape), frames are capped at
// `targetFrameRate` per second (0 or less: uncapped), and vertical sync is on when
// `vSyncCount` is above 0.
struct Display {
    static inline int renderWidth = 720;
    static inline int targetFrameRate = 60;
    static inline int vSyncCount = 0;
};

}  // namespace engine
