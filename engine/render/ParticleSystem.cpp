/*
 * Runs a burst of particles from throw to end. Play and Stop only reset the state; Simulate turns
 * a pending burst into particles through Emit, then moves, ages and drops them. No particle exists
 * until the first Simulate after Play, so the burst leaves from where the object stands then.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleWorld.h"
#include "engine/services/EventTrace.h"

namespace engine {

void ParticleSystem::Describe(SchemaBuilder<ParticleSystem>& s) {
    s.Field<&ParticleSystem::playOnAwake>("playOnAwake");
    s.Field<&ParticleSystem::burstCount>("burstCount");
    s.Field<&ParticleSystem::lifetime>("lifetime");
    s.Field<&ParticleSystem::speed>("speed");
    s.Field<&ParticleSystem::spreadAngle>("spreadAngle");
    s.Field<&ParticleSystem::gravityModifier>("gravityModifier");
    s.Field<&ParticleSystem::drag>("drag");
    s.Field<&ParticleSystem::size>("size");
    s.Field<&ParticleSystem::colors>("colors");
    s.Field<&ParticleSystem::followObject>("followObject");
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    if (Scene* scene = gameObject().scene()) scene->System<ParticleWorld>().Add(*this);
}

void ParticleSystem::OnDisable() {
    if (Scene* scene = gameObject().scene()) scene->System<ParticleWorld>().Remove(*this);
}

void ParticleSystem::Play() {
    _playing = true;
    // Two Plays before a Simulate throw one burst, though both are counted.
    _burstPending = true;
    _particles.clear();
    ++_plays;
    EventTrace::Emit("particles", {{"name", name()}, {"action", "play"}});
}

void ParticleSystem::Stop() {
    _playing = false;
    _burstPending = false;
    _particles.clear();
    ++_stops;
    EventTrace::Emit("particles", {{"name", name()}, {"action", "stop"}});
}

void ParticleSystem::Emit() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Transform& t = transform();
    glm::vec3 origin = t.position();
    _origin = origin;
    glm::quat rotation = t.rotation();
    int count = std::clamp(burstCount, 0, 10000);
    float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    for (int i = 0; i < count; ++i) {
        Particle p;
        // A direction in the cone around up: uniform over the cap's area.
        float cosMax = std::cos(spread);
        // Equal steps of height on a sphere cover equal areas, so drawing the height evenly avoids
        // crowding at the axis. At a spread of 60 degrees cosMax is 0.5, and a draw of 0.5 gives z
        // = 0.75, about 41 degrees off the axis.
        float z = 1.0f - unit(_random) * (1.0f - cosMax);
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        float a = glm::two_pi<float>() * unit(_random);
        glm::vec3 dir = rotation * glm::vec3(r * std::cos(a), z, r * std::sin(a));
        p.position = origin;
        p.velocity = dir * speed * (0.5f + 0.5f * unit(_random));
        p.lifetime = std::max(lifetime, 0.01f) * (0.67f + 0.33f * unit(_random));
        p.spin = glm::two_pi<float>() * unit(_random);
        p.spinSpeed = (unit(_random) - 0.5f) * 16.0f;
        p.spinAxis = glm::normalize(
            glm::vec3(unit(_random) - 0.5f, unit(_random) - 0.5f, unit(_random) - 0.5f) +
            glm::vec3(0.0f, 0.0f, 0.01f));
        // Rounding can bring the product up to the size itself, hence the cap at the last index.
        p.color =
            colors.empty()
                ? Color::White()
                : colors[std::min(colors.size() - 1, size_t(unit(_random) * float(colors.size())))];
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!_playing) return;
    if (_burstPending) {
        _burstPending = false;
        Emit();
    }
    glm::vec3 carried{0.0f};
    if (followObject) {
        const glm::vec3 origin = transform().position();
        // Zero in the step that emits, since Emit has just set _origin.
        carried = origin - _origin;
        _origin = origin;
    }
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    // With drag 1.2, a step of 0.1 s keeps 0.88 of the velocity; a step of 1 s would give -0.2 and
    // turn the particles round, so the factor stops at 0.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    size_t alive = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt + carried;
        p.spin += p.spinSpeed * dt;
        // Survivors move down over the dead in place; alive never passes i, so none is overwritten
        // unread.
        _particles[alive++] = p;
    }
    _particles.resize(alive);
    // Also ends a burst of zero particles at once; unlike Stop, this leaves the stop count and the
    // trace alone.
    if (alive == 0) _playing = false;
}

RAILLEAP_COMPONENT(ParticleSystem);

}  // namespace engine
