#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Schema.h"

namespace engine {

// A particle effect: Play throws a burst of coloured quads from the object, along its up
// axis within a cone, which fall with gravity and fade at the end of their lifetime. Stop
// ends the effect at once. Both are counted and written to the event trace as "particles"
// (with the object's name), so an effect can be checked with no renderer.
//
// The renderer advances the particles (Simulate) with a random source of their own, so
// drawing them never changes the game's random sequence.
class ParticleSystem : public Behaviour {
  public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec3 spinAxis{0.0f, 0.0f, 1.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float spin = 0.0f;  // radians
        float spinSpeed = 0.0f;
        Color color;
    };

    bool playOnAwake = false;
    int burstCount = 60;
    float lifetime = 1.8f;         // seconds, each particle varies by up to a third less
    float speed = 7.0f;            // metres per second, varied by up to half less
    float spreadAngle = 40.0f;     // degrees from the up axis
    float gravityModifier = 1.0f;  // times 9.81 m/s² downwards
    float drag = 1.2f;             // velocity lost per second, as a fraction
    float size = 0.2f;             // metres
    // The burst moves along with its object after it is thrown (confetti on someone riding
    // a wagon stays over them, not over what comes after); otherwise it stays where thrown.
    bool followObject = false;
    std::vector<Color> colors{{1, 0.25f, 0.3f, 1},
                              {1, 0.8f, 0.2f, 1},
                              {0.3f, 0.85f, 0.4f, 1},
                              {0.25f, 0.6f, 1, 1},
                              {0.8f, 0.4f, 1, 1}};

    static void Describe(SchemaBuilder<ParticleSystem>& s);

    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    int playCount() const { return _plays; }
    int stopCount() const { return _stops; }

    // Emits a pending burst and ages the particles by dt seconds; the effect stops playing
    // when the last one dies. Allocates only when a burst outgrows the previous ones.
    void Simulate(float dt);
    const std::vector<Particle>& particles() const { return _particles; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Emit();
    bool _playing = false;
    bool _burstPending = false;
    glm::vec3 _origin{0.0f};  // where the object stood when last simulated
    int _plays = 0;
    int _stops = 0;
    std::vector<Particle> _particles;
    std::minstd_rand _random{20261224u};
};

}  // namespace engine
