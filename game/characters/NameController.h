#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "game/core/DuoBehaviour.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// A character's floating name with a national flag just left of its first letter.
class NameController : public DuoBehaviour {
  public:
    engine::Ref<engine::Image> flagIcon;
    engine::Ref<engine::Text> textName;
    bool randomizeFlag = true;  // a random flag of the gameplay manager's when started
    std::string charName;

    // Shows name, lays it out at once and moves the flag to 0.15 left of the text's left
    // edge (in this label's space). For the player's own character, stores the name.
    void SetName(const std::string& name, bool isPlayer);

    // Gives the name labels of these rivals names that differ from each other, drawn from the
    // rivals' name list. Without the list (or with too few names in it) the labels stay as
    // they are and the fault is logged: play goes on.
    static void NameRivals(const std::vector<engine::Ref<engine::GameObject>>& rivals);

    void Start() override;

    static void Describe(engine::SchemaBuilder<NameController>& s);
};

}  // namespace game
