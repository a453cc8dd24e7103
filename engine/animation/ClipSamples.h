#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

// The channel values of the clips sampled in one animation step, shared by every animator
// that plays the same clip at the same clip time: people idling in step sample it once.
// Each entry keeps its clip's file alive until Clear, so a clip freed in the step (by an
// event) can never be mistaken for a new one at the same address.
class ClipSamples {
  public:
    // Forgets every entry, keeping their storage for the next step.
    void Clear();
    // Every channel of clip at clip time `local`, in channel order: sampled at the first
    // request, starting each search at `hints` (one per channel, updated as Sample does).
    const std::vector<glm::vec4>& At(const std::shared_ptr<const ClipFile>& file,
                                     const AnimationClip& clip, float local,
                                     std::vector<size_t>& hints);

  private:
    struct Entry {
        std::shared_ptr<const ClipFile> file;
        const AnimationClip* clip = nullptr;
        float local = 0.0f;
        std::vector<glm::vec4> values;
    };
    std::vector<Entry> _entries;
    size_t _used = 0;
};

}  // namespace engine
