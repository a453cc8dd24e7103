#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Schema.h"
#include "game/core/DuoBehaviour.h"

namespace game {

// Lays out `fieldSize` x `fieldSize` tiles of `hexagonPrefab` in offset rows centred on the
// world origin when it starts. Row spacing is the depth of the tile's "InnerSize" child.
class HexagonField : public DuoBehaviour {
  public:
    engine::Asset<engine::GameObject> hexagonPrefab;
    int fieldSize = 0;
    float hexagonSize = 1.0f;
    float hexagonHeight = 1.0f;
    float hexagonPadding = 0.0f;
    engine::Color baseColor;
    engine::Color outlineColor;
    engine::Color touchedColor;
    float hexagonDecayTime = 1.0f;
    bool isRegenerating = false;
    float regenTime = 3.0f;

    void Start() override;

    static void Describe(engine::SchemaBuilder<HexagonField>& s);
};

}  // namespace game
