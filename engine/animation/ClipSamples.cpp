#include "engine/animation/ClipSamples.h"

namespace engine {

void ClipSamples::Clear() {
    for (size_t i = 0; i < _used; ++i)
        _entries[i].file.reset();
    _used = 0;
}

const std::vector<glm::vec4>& ClipSamples::At(const std::shared_ptr<const ClipFile>& file,
                                              const AnimationClip& clip, float local,
                                              std::vector<size_t>& hints) {
    // Bit for bit the same time: Sample is a function of the channel and the time alone.
    for (size_t i = 0; i < _used; ++i)
        if (_entries[i].clip == &clip && _entries[i].local == local) return _entries[i].values;
    if (_used == _entries.size()) _entries.emplace_back();
    Entry& e = _entries[_used++];
    e.file = file;
    e.clip = &clip;
    e.local = local;
    e.values.resize(clip.channels.size());
    hints.resize(clip.channels.size(), 0);
    for (size_t c = 0; c < clip.channels.size(); ++c)
        e.values[c] = AnimationClip::Sample(clip.channels[c], local, hints[c]);
    return e.values;
}

}  // namespace engine
