/*
 * Advances the mixer by the scene clock's deltaTime as a frame ends.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Scene.h"

namespace engine {

void AudioSystem::EndOfFrame() {
    AudioEngine::Advance(scene().clock().deltaTime);
}

}  // namespace engine
