#include "engine/render/ParticleSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/services/EventTrace.h"

namespace engine {

void ParticleSystem::Describe(SchemaBuilder<ParticleSystem>& s) {
    s.Field<&ParticleSystem::playOnAwake>("playOnAwake");
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    _playing = true;
    ++_plays;
    EventTrace::Emit("particles", {{"name", name()}, {"action", "play"}});
}

void ParticleSystem::Stop() {
    _playing = false;
    ++_stops;
    EventTrace::Emit("particles", {{"name", name()}, {"action", "stop"}});
}

RAILLEAP_COMPONENT(ParticleSystem);

}  // namespace engine
