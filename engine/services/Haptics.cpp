/*
 * Counts each pulse, traces it and then calls the device backend if one is set, all on one state
 * shared by the process.
 */
#include "engine/services/Haptics.h"

#include "engine/services/EventTrace.h"

namespace engine {
namespace {

struct State {
    Haptics::Backend backend;
    int pulses = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void Haptics::SetBackend(Backend backend) {
    state().backend = std::move(backend);
}

void Haptics::LightImpact() {
    ++state().pulses;
    EventTrace::Emit("haptic", {{"kind", "light"}});
    if (state().backend) state().backend();
}

int Haptics::pulseCount() {
    return state().pulses;
}

// Leaves the backend in place.
void Haptics::ResetCount() {
    state().pulses = 0;
}

}  // namespace engine
