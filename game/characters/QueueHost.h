#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "game/core/PlayPhase.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace game {

class CharEquipment;

// What the people of the queue ask of the level's runner: it stands on a higher floor and
// implements this, reached through its slot (`Through<QueueHost>(gameplayManager)`).
class QueueHost : public PlayPhase {
  public:
    // The shared template under `key` ("fPrefab", "Confetti"); nullptr when there is none.
    virtual const engine::GameObject* Prefab(const std::string& key) const = 0;
    // The character the shop dresses, when the scene gives one.
    virtual const CharEquipment* ShopCharacter() const = 0;
    virtual float JumpDelay() const = 0;
    virtual int CoinCount() const = 0;
    virtual const std::vector<engine::Asset<engine::Sprite>>& FlagIcons() const = 0;
    virtual bool QueueIsEmpty() const = 0;
    virtual void RunWinStage() = 0;
    // pos: the screen position (pixels) the flying coin starts from.
    virtual void GainCoin(glm::vec3 pos) = 0;
    // A person of this level was saved; counted for the level's summary.
    virtual void NoteSaved() = 0;
    virtual void TryLose() = 0;

  protected:
    ~QueueHost() = default;
};

}  // namespace game
