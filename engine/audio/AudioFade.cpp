#include "engine/audio/AudioFade.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

class Fades : public SceneSystem {
  public:
    using SceneSystem::SceneSystem;

    struct Fade {
        Ref<AudioSource> source;
        float from = 0.0f, to = 0.0f, seconds = 0.0f;
        double elapsed = 0.0;
        std::function<void()> onComplete;
        uint64_t id = 0;
    };
    std::vector<Fade> fades;
    uint64_t nextId = 1;

    void AnimationStep() override {
        // Completions may start or kill fades; walk a copy of the ids.
        std::vector<uint64_t> ids;
        for (auto& f : fades)
            ids.push_back(f.id);
        for (uint64_t id : ids) {
            auto it = std::find_if(fades.begin(), fades.end(), [&](auto& f) { return f.id == id; });
            if (it == fades.end()) continue;
            AudioSource* source = it->source.get();
            if (!source) {
                fades.erase(it);
                continue;
            }
            it->elapsed += Time::deltaTime;
            const bool done = Time::Reached(it->elapsed, it->seconds);
            const float t = done ? 1.0f : static_cast<float>(it->elapsed / it->seconds);
            source->SetVolume(it->from + (it->to - it->from) * t);
            if (!done) continue;
            auto onComplete = std::move(it->onComplete);
            fades.erase(it);
            if (onComplete) onComplete();
        }
    }
};

Fades* SystemOf(const AudioSource& source) {
    Scene* scene = source.gameObject().scene();
    return scene ? &scene->System<Fades>() : nullptr;
}

}  // namespace

void AudioFade::To(AudioSource& source, float to, float seconds, std::function<void()> onComplete) {
    Kill(source);
    Fades* system = SystemOf(source);
    if (!system || seconds <= 0.0f) {
        source.SetVolume(to);
        if (onComplete) onComplete();
        return;
    }
    system->fades.push_back({Ref<AudioSource>(&source), source.volume(), to, seconds, 0.0,
                             std::move(onComplete), system->nextId++});
}

void AudioFade::Kill(AudioSource& source) {
    if (Fades* system = SystemOf(source))
        std::erase_if(system->fades, [&](auto& f) { return f.source.get() == &source; });
}

bool AudioFade::IsFading(const AudioSource& source) {
    Fades* system = SystemOf(source);
    return system && std::any_of(system->fades.begin(), system->fades.end(),
                                 [&](auto& f) { return f.source.get() == &source; });
}

}  // namespace engine
