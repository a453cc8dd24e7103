/*
 * Gives each animation type the name that CharAnimator writes to the trace. It can differ from the
 * controller's trigger: Run is traced as "Run" but fired as "Running".
 */
#include "game/characters/AnimationType.h"

namespace game {

const char* ToString(AnimationType type) {
    switch (type) {
        case AnimationType::Idle:
            return "Idle";
        case AnimationType::Run:
            return "Run";
        case AnimationType::Death:
            return "Death";
        case AnimationType::Dance:
            return "Dance";
        case AnimationType::Jump:
            return "Jump";
        case AnimationType::IdleFirstGuy:
            return "IdleFirstGuy";
        case AnimationType::Climb:
            return "Climb";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "?";
}

}  // namespace game
