#pragma once

#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharAnimator.h"
#include "game/characters/CharInteractor.h"
#include "game/characters/CharMovement.h"
#include "game/core/GameWorld.h"
#include "game/data/ResourceLoader.h"

namespace game::testing {

// The first level in play with its train taken away, so nothing waits at the landing line
// and every fate is the test's doing. Wagons and coins are copies of the real templates,
// placed far from the people.
class PersonWorld : public GameWorld {
  protected:
    void Start() {
        Load();
        engine::GameObject* train = nullptr;
        for (const auto& child : gm().world->children())
            if (child->name == "Train") train = child.get();
        ASSERT_NE(train, nullptr);
        scene->Destroy(train);
        Play();
        Frames(13);  // past the input delay
    }
    // Holds for one frame: the first person of the queue jumps. Returns it.
    engine::GameObject* JumpOne() {
        engine::GameObject* first = gm().playerChars.front().get();
        Hold();
        Frames(1);
        Release();
        Frames(7);  // the jump re-arms
        return first;
    }
    engine::GameObject* Place(const std::string& kind, float z = 0.0f) {
        auto prefab = ResourceLoader::LoadPrefab("Prefabs/Train/" + kind);
        engine::GameObject* copy = engine::Instantiate(*prefab);
        copy->transform().localPosition = {100.0f, 0.0f, z};
        return copy;
    }
    static CharMovement& Move(engine::GameObject* p) { return *p->GetComponent<CharMovement>(); }
    static CharInteractor& Touch(engine::GameObject* p) {
        return *p->GetComponent<CharInteractor>();
    }
    static engine::Rigidbody& Body(engine::GameObject* p) {
        return *p->GetComponent<engine::Rigidbody>();
    }
    std::vector<std::string> Effects() const {
        std::vector<std::string> names;
        for (const auto& e : Events("sfx"))
            names.push_back(e["name"]);
        return names;
    }
    bool Played(const std::string& name) const {
        for (const auto& n : Effects())
            if (n == name) return true;
        return false;
    }
    // The animations asked of one person, oldest first.
    std::vector<std::string> Animations(const std::string& object) const {
        std::vector<std::string> out;
        for (const auto& e : Events("anim"))
            if (e["object"] == object) out.push_back(e["animation"]);
        return out;
    }
    std::vector<nlohmann::json> DeathsOf(const std::string& object) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : Events("death"))
            if (e["object"] == object) out.push_back(e);
        return out;
    }
};

}  // namespace game::testing
