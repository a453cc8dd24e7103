/*
 * Looks for people, then for a train, and finally asks that train for its own fault, so the text
 * returned names the first problem found.
 */
#include "game/play/LevelTemplate.h"

#include "game/core/Tags.h"
#include "game/data/TransformExtensions.h"
#include "game/mechanics/Train.h"

namespace game {

std::string LevelTemplate::Fault(const engine::GameObject& level) {
    if (!TransformExtensions::FindObjectWithTag(level.transform(), Tags::Player))
        return std::string("it has no people (objects tagged \"") + Tags::Player + "\")";
    const Train* train = level.GetComponentInChildren<Train>(true);
    if (!train) return "it has no Train";
    return train->Fault();
}

}  // namespace game
