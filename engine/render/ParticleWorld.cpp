/*
 * Keeps a list of pointers it does not own, without duplicates; removing one not listed changes
 * nothing.
 */
#include "engine/render/ParticleWorld.h"

#include <algorithm>

namespace engine {

void ParticleWorld::Add(ParticleSystem& p) {
    if (std::find(_systems.begin(), _systems.end(), &p) == _systems.end()) _systems.push_back(&p);
}

void ParticleWorld::Remove(ParticleSystem& p) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), &p), _systems.end());
}

}  // namespace engine
