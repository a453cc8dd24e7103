#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSystem::EndOfFrame() {
    AudioEngine::Advance(Time::deltaTime);
}

}  // namespace engine
