#pragma once

#include "game/core/DuoBehaviour.h"

namespace game {

// The shop manager's place among the seven managers: it registers when created and loads
// the registry when started. It holds no catalogue of its own.
class ShopManager : public DuoBehaviour {
  public:
    void Awake() override;
    void Start() override;
};

}  // namespace game
