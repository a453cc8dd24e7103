#pragma once

#include "game/core/DuoBehaviour.h"

namespace game {

// The shop manager: the catalogue, buying and wearing items. So far only its place among
// the managers: it registers when created and loads the registry when started.
class ShopManager : public DuoBehaviour {
  public:
    void Awake() override;
    void Start() override;
};

}  // namespace game
