#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace engine {

// A particle effect. Play starts a burst from the beginning, Stop ends emission. Both are
// counted and written to the event trace as "particles" (with the object's name), so an
// effect can be checked with no renderer; the renderer draws it while it plays.
class ParticleSystem : public Behaviour {
  public:
    bool playOnAwake = false;

    static void Describe(SchemaBuilder<ParticleSystem>& s);

    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    int playCount() const { return _plays; }
    int stopCount() const { return _stops; }

    void Awake() override;

  private:
    bool _playing = false;
    int _plays = 0;
    int _stops = 0;
};

}  // namespace engine
