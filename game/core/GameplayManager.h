#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/flow/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/core/CameraState.h"
#include "game/core/DuoBehaviour.h"
#include "game/core/GameState.h"

namespace engine {
class VirtualCamera;
class Rigidbody;
}  // namespace engine

namespace game {

class CharMovement;
class CharAnimator;
class CharInteractor;
class CharEquipment;
class NameController;
class ShopItem;

// Runs a level: places the level template, turns a held screen into a stream of jumps,
// counts deaths against the level's allowance and shows them as marks, decides the win and
// the loss, hands the end of the level to the interface and clears the level away when the
// player leaves the end screen. Owns the state of play that the other behaviours consult.
class GameplayManager : public DuoBehaviour {
  public:
    static constexpr bool USING_PLAYER_NAMES = false;
    static constexpr bool USING_HAPTIC = true;
    static constexpr bool USING_MUTE = true;

    // The player's own character, when the scene gives one.
    engine::Ref<CharMovement> movement;
    engine::Ref<CharAnimator> animator;
    engine::Ref<CharInteractor> interactor;
    engine::Ref<CharEquipment> equipment;
    engine::Ref<engine::Rigidbody> playerRigidbody;
    engine::Ref<NameController> playerName;
    engine::Ref<engine::GameObject> player;

    // The shared templates by key: "X", "Confetti", "Player", "fPrefab".
    std::map<std::string, engine::Asset<engine::GameObject>> prefabs;
    GameState gameState = GameState::MainMenu;
    CameraState cameraState = CameraState::Default;
    // The copy of the current level template.
    engine::Ref<engine::GameObject> world;
    std::vector<engine::Asset<engine::Sprite>> flagIcons;
    int numCoins = 0;
    float bonusMultiplier = 1.0f;
    bool isHapticsEnabled = true;
    // The people still waiting, first to jump at index 0, and the level's rivals.
    std::vector<engine::Ref<engine::GameObject>> playerChars;
    std::vector<engine::Ref<engine::GameObject>> enemyChars;
    // Seconds between two jumps while the screen is held.
    float jumpDelay = 0.085f;

    static void Describe(engine::SchemaBuilder<GameplayManager>& s);

    bool isBonusStageActive() const { return _isBonusStageActive; }

    // Changes the state of play and writes it to the trace; everything that changes the
    // state goes through here.
    void SetGameState(GameState state);

    void StartGame();
    // Places level template number `level` and gets it ready for StartGame. When the
    // template or the death mark is missing, one line names the path and nothing is placed:
    // isLevelReady() stays false and play cannot start.
    void SetupGame(int level);
    // On the main menu, with a level set up: clears it and sets its template up again, so a
    // template read again shows at once. During play and after it, nothing happens.
    void ReloadLevel();
    void TryLose();
    void Die();
    void RunWinStage();
    // pos: the screen position (pixels) the flying coin starts from.
    void GainCoin(glm::vec3 pos);
    void SpawnVfx(const std::string& vfxKey, glm::vec3 pos, float duration,
                  engine::Transform* parent);
    void EndSession();

    // Whether every person of the queue has jumped (or gone).
    bool QueueIsEmpty() const;
    // The people still waiting put the item on at once, to match what the shop dressed.
    void DressQueue(const ShopItem& item);
    // A person of this level was saved; counted for the level's summary.
    void NoteSaved() { ++_savedCount; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // Read-only views for tools and tests.
    int loseCondition() const { return _loseCondition; }
    int level() const { return _level; }
    bool isLevelReady() const { return _isLevelReady; }
    bool gameDelay() const { return _gameDelay; }
    engine::GameObject* deathCountUi() const { return _deathCountUi.get(); }
    engine::Text* howManyTextObj() const { return _howManyTextObj.get(); }
    engine::ParticleSystem* confettiVfx() const { return _confettiVfx.get(); }
    // The current level's people saved and deaths counted against it, since its set-up.
    int savedCount() const { return _savedCount; }
    int deathsCounted() const { return _deathsCounted; }

  private:
    static constexpr bool USING_RADIAL_PROGRESS = false;

    void ProcessTouch();
    void TryJumpPlayerChar();
    engine::Routine InitialSetup();
    void LoadResources();
    void PreloadVfxs();
    // Logs why the level cannot be placed; the scene stays as it was, with nothing to play.
    void RefuseLevel(int levelNumber, const std::string& reason);
    void SwitchCameraTo(CameraState camState);
    void BindCameraTo(engine::Transform* cameraOwner);
    float GetCurProgress() const { return 50.0f; }
    void ClearLevel();
    void PopCounter(engine::Transform& holder);
    void TurnMarkRed(engine::GameObject& mark);
    // Nobody waits and nobody is in the air, yet the level is neither won nor lost: lost.
    void CheckNobodyLeft();
    void Lose(const char* cause);

    glm::vec3 playerSpawnPoint{0.0f};
    engine::Ref<engine::VirtualCamera> mainVCAM;
    engine::Ref<engine::VirtualCamera> endVCAMWin;
    engine::Ref<engine::VirtualCamera> endVCAMLose;
    bool isTouching = false;
    std::map<std::string, engine::Asset<engine::GameObject>> vfxs;
    engine::Ref<engine::ParticleSystem> coinVfx;
    engine::Ref<engine::ParticleSystem> _confettiVfx;
    engine::Ref<engine::GameObject> _deathCountUi;
    int _loseCondition = 0;
    bool _isLevelReady = false;
    int _level = 0;
    bool _isBonusStageActive = false;
    engine::Ref<engine::Text> _howManyTextObj;
    bool _gameDelay = false;
    bool _isJumping = false;
    // People who have jumped, while their fate may still be open.
    std::vector<engine::Ref<engine::GameObject>> _jumpers;
    int _savedCount = 0;
    int _deathsCounted = 0;
};

}  // namespace game
