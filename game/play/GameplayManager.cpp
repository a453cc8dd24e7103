/*
 * Runs a level from set-up to payout: it loads and places the template, then makes people jump
 * from the front of the queue while input is held. SetupGame fills the queue, the rivals and the
 * allowed deaths, and StartGame moves from MainMenu to InGame. Play then ends once, through Lose
 * or RunWinStage, because both need InGame and leave it. EndSession pays the multiplier's extra,
 * clears the level and returns to MainMenu, after which SetupGame has to run again before the next
 * start. Timed steps hold a Ref to their target and test it when they fire, as it may be gone by
 * then.
 */
#include "game/play/GameplayManager.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/assets/FileNotFoundError.h"
#include "engine/assets/LoadError.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/flow/Routines.h"
#include "engine/motion/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/EventTrace.h"
#include "engine/ui/CallTarget.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CharEquipment.h"
#include "game/characters/CharMovement.h"
#include "game/characters/Enemy.h"
#include "game/characters/NameController.h"
#include "game/core/AnimationManager.h"
#include "game/core/LevelSettings.h"
#include "game/core/Tags.h"
#include "game/data/PlayerPreferences.h"
#include "game/data/ResourceLoader.h"
#include "game/data/TransformExtensions.h"
#include "game/play/LevelManager.h"
#include "game/play/LevelTemplate.h"
#include "game/play/PlayScreens.h"
#include "game/play/UnlockProgress.h"

namespace game {
namespace {

// A level pays its coins at most this many times, so no template can overflow a balance.
constexpr float kMaxCoinMultiplier = 100.0f;

// Turns plain pointers into Refs, which test false once their object is destroyed; the loops over
// the queue and the rivals rely on that.
std::vector<engine::Ref<engine::GameObject>> Refs(const std::vector<engine::GameObject*>& objects) {
    return {objects.begin(), objects.end()};
}

}  // namespace

void GameplayManager::Describe(engine::SchemaBuilder<GameplayManager>& s) {
    s.Field<&GameplayManager::endVCAMWin>("endVCAMWin");
    s.Field<&GameplayManager::endVCAMLose>("endVCAMLose");
    s.Field<&GameplayManager::movement>("movement");
    s.Field<&GameplayManager::equipment>("equipment");
    s.Field<&GameplayManager::player>("player");
    s.Field<&GameplayManager::flagIcons>("flagIcons");
    s.Field<&GameplayManager::jumpDelay>("jumpDelay");
}

// State changes go through here so that each one leaves a trace event; assigning gameState
// directly would skip it.
void GameplayManager::SetGameState(GameState state) {
    gameState = state;
    engine::EventTrace::Emit("game_state", {{"to", ToString(state)}});
}

void GameplayManager::Awake() {
    // Registered in Awake, while LoadManagers, which fetches the other managers, is not called
    // until Start.
    RootManager::Of(*this).gameplayManager = this;
    if (engine::Scene* scene = gameObject().scene())
        if (engine::GameObject* cam = scene->FindWithTag(Tags::MainVCAM))
            mainVCAM = cam->GetComponent<engine::VirtualCamera>();
    if (!mainVCAM) engine::Log::Error("game scene: no virtual camera tagged \"MainVCAM\"");
    LoadResources();
}

void GameplayManager::LoadResources() {
    // Each one on its own: a missing or broken template leaves only its own key empty.
    const std::pair<const char*, std::string_view> shared[] = {
        {"X", ResourceLoader::DeathMarkPath},
        {"Confetti", ResourceLoader::ConfettiPath},
        {"Player", ResourceLoader::PlayerPath},
        {"fPrefab", ResourceLoader::FootstepPath}};
    for (const auto& entry : shared) {
        const char* key = entry.first;
        const std::string_view path = entry.second;
        // Erasing the key also drops a template from an earlier load, so Prefab gives null for it
        // and SetupGame knows to load the death mark itself.
        auto leaveOut = [&](const std::exception& e) {
            prefabs.erase(key);
            engine::Log::Error("GameplayManager: " + engine::Log::Describe(e));
        };
        try {
            prefabs[key] = ResourceLoader::LoadPrefab(std::string(path));
        } catch (const engine::FileNotFoundError& e) {
            leaveOut(e);
        } catch (const engine::LoadError& e) {
            leaveOut(e);
        }
    }
}

void GameplayManager::Start() {
    LoadManagers();
    PreloadVfxs();
    engine::Routines::Of(*this).Start(*this, InitialSetup());
}

void GameplayManager::PreloadVfxs() {
    // Without a camera nothing is preloaded and _confettiVfx stays unset; the win and the end of
    // the session both test it before use.
    engine::GameObject* camera = gameObject().scene()->FindWithTag(Tags::MainCamera);
    if (!camera) {
        engine::Log::Error("game scene: no camera tagged \"MainCamera\"");
        return;
    }
    _confettiVfx = camera->GetComponentInChildren<engine::ParticleSystem>(true);
    for (const auto& [key, vfx] : vfxs) {
        if (!vfx) continue;
        // Shown once, too small to see, so its first real use does not stall a frame.
        engine::GameObject* copy = engine::Instantiate(*vfx, &camera->transform());
        copy->transform().localPosition = {0.0f, 0.0f, 10.0f};
        copy->transform().localScale = glm::vec3(0.0f);
        gameObject().scene()->Destroy(copy, 0.1f);
    }
}

engine::Routine GameplayManager::InitialSetup() {
    // Set-up waits for the next frame, so it runs after this object's Start has returned.
    co_await engine::NextFrame{};
    // prefabLevel is already a template number, worked out by LevelManager, and not the player's
    // level; without a LevelManager template 1 is used.
    SetupGame(levelManager ? levelManager->prefabLevel() : 1);
}

// Places template levelNumber and resets the level's counters, or refuses it and leaves
// _isLevelReady false, which stops StartGame and ReloadLevel. It neither changes gameState nor
// destroys an earlier world, so callers have to clear the old level first.
void GameplayManager::SetupGame(int levelNumber) {
    // Everything the level needs is loaded before anything is placed, so that a missing
    // resource leaves the scene as it was.
    const std::string path = ResourceLoader::LevelPath(levelNumber);
    PlayScreens* ui = Through<PlayScreens>(uiManager);
    engine::GameObject* marksHolder =
        ui ? TransformExtensions::FindObjectWithTag(ui->Canvas(), Tags::EnemyDeathCount) : nullptr;
    engine::Asset<engine::GameObject> level, mark;
    try {
        level = ResourceLoader::LoadPrefab(path);
        // The mark is needed only when the screen has a holder for it. The preloaded "X" is
        // preferred; if that is absent it is loaded here, and a failure now refuses the whole
        // level.
        if (marksHolder) {
            auto known = prefabs.find("X");
            mark = known != prefabs.end() && known->second
                       ? known->second
                       : ResourceLoader::LoadPrefab(std::string(ResourceLoader::DeathMarkPath));
        }
    } catch (const engine::FileNotFoundError& e) {
        return RefuseLevel(levelNumber, engine::Log::Describe(e));
    } catch (const engine::LoadError& e) {
        return RefuseLevel(levelNumber, engine::Log::Describe(e));
    }
    // The template itself is checked, before any copy exists, so a refusal has nothing to undo.
    if (std::string fault = LevelTemplate::Fault(*level); !fault.empty())
        return RefuseLevel(levelNumber, path + ": " + fault);

    // Past this point the level is no longer refused, so _level names only templates that passed
    // the checks.
    _level = levelNumber;
    SwitchCameraTo(CameraState::Default);
    engine::GameObject* copy =
        engine::Instantiate(*level, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world = copy;

    // The order of this list is the order of jumping: TryJumpPlayerChar takes the front, and the
    // others move up behind it.
    playerChars = Refs(TransformExtensions::FindObjectsWithTag(copy->transform(), Tags::Player));
    enemyChars = Refs(TransformExtensions::FindObjectsWithTag(copy->transform(), Tags::Enemy));
    NameController::NameRivals(enemyChars);

    auto* settings = copy->GetComponent<LevelSettings>();
    if (!settings) engine::Log::Error(path + ": the root has no LevelSettings; allowing one death");
    // From here on this is the number of deaths left, not a fixed limit: TryLose counts it down
    // and the level is lost at 0.
    _loseCondition = settings ? settings->deathCount : 1;
    if (_loseCondition < 1) {
        engine::Log::Error(path + ": LevelSettings.deathCount must be at least 1, not " +
                           std::to_string(_loseCondition) + "; allowing one death");
        _loseCondition = 1;
    }
    // Each allowed death gets a mark on the screen: a count past the bound would build
    // millions of them.
    if (_loseCondition > LevelSettings::MaxDeaths) {
        engine::Log::Error(path + ": LevelSettings.deathCount must be at most " +
                           std::to_string(LevelSettings::MaxDeaths) + ", not " +
                           std::to_string(_loseCondition) + "; allowing " +
                           std::to_string(LevelSettings::MaxDeaths));
        _loseCondition = LevelSettings::MaxDeaths;
    }
    _howManyTextObj = settings ? settings->howManyText : engine::Ref<engine::Text>();
    bonusMultiplier = settings ? settings->coinMultiplier : 1.0f;
    // The range is tested in the negated form so that NaN, which fails both comparisons, falls
    // back to 1 as well.
    if (!(bonusMultiplier >= 1.0f && bonusMultiplier <= kMaxCoinMultiplier)) {
        engine::Log::Error(path + ": LevelSettings.coinMultiplier must be from 1 to " +
                           std::to_string(static_cast<int>(kMaxCoinMultiplier)) +
                           "; paying the coins once");
        bonusMultiplier = 1.0f;
    }

    _deathCountUi = marksHolder;

    if (engine::Text* counter = _howManyTextObj.get())
        counter->text = std::to_string(playerChars.size());

    // Marks of the level before have to go, because TryLose finds the next mark from the number of
    // children; leftovers would shift its index.
    if (engine::GameObject* marks = _deathCountUi.get()) {
        for (const auto& child : marks->children())
            gameObject().scene()->Destroy(child.get());
        for (int i = 0; i < _loseCondition; ++i)
            engine::Instantiate(*mark, &marks->transform());
    }

    // The counter is hidden through its parent, and the marks through their holder, until
    // StartGame shows both.
    if (engine::Text* counter = _howManyTextObj.get())
        if (engine::Transform* holder = counter->transform().parent())
            holder->gameObject().SetActive(false);
    if (engine::GameObject* marks = _deathCountUi.get()) marks->SetActive(false);

    _jumpers.clear();
    _savedCount = 0;
    _deathsCounted = 0;
    _isLevelReady = true;
    // Input makes no jump while this is set; StartGame's timer clears it 0.2 seconds into play.
    _gameDelay = true;
    engine::EventTrace::Emit("level_setup", {{"template", levelNumber},
                                             {"people", static_cast<int>(playerChars.size())},
                                             {"allowed", _loseCondition}});
}

// Sets the same template up afresh, only from the main menu and only with a level in place.
// ClearLevel comes first since SetupGame would overwrite world and leave the old copy in the
// scene.
void GameplayManager::ReloadLevel() {
    if (gameState != GameState::MainMenu || !_isLevelReady || !world) return;
    ClearLevel();
    SetupGame(_level);
}

void GameplayManager::RefuseLevel(int levelNumber, const std::string& reason) {
    _isLevelReady = false;
    engine::Log::Error("level template " + std::to_string(levelNumber) +
                       " is not set up: " + reason);
}

// Does nothing unless the main menu is showing and settled, so a second press after the state has
// changed has no effect.
void GameplayManager::StartGame() {
    PlayScreens* ui = Through<PlayScreens>(uiManager);
    if (gameState != GameState::MainMenu || !ui || !ui->MainMenuSettled()) return;
    // After a set-up that failed there is nothing to play; stay on the main menu.
    if (!_isLevelReady || !world) return;

    if (engine::GameObject* marks = _deathCountUi.get()) marks->SetActive(true);

    float startAt = 0.0f;
    for (const auto& enemy : enemyChars) {
        // Delays add up, so rivals start one after another: rolls of 4 and then 6 start the first
        // at 4 seconds and the second at 10.
        startAt += static_cast<float>(engine::Random::Range(4, 8));
        engine::Ref<engine::GameObject> rival = enemy;
        engine::EventTrace::Emit(
            "rival_start", {{"object", rival ? rival->name : std::string()}, {"delay", startAt}});
        After(
            [rival] {
                if (!rival) return;
                if (auto* e = rival->GetComponent<Enemy>()) e->EnemyStart(1.0f);
            },
            startAt);
    }

    if (engine::Text* counter = _howManyTextObj.get())
        if (engine::Transform* holder = counter->transform().parent())
            holder->gameObject().SetActive(true);

    if (levelManager) levelManager->OnLevelStart();
    if (audioManager) audioManager->OnLevelStart();
    SetGameState(GameState::InGame);
    ui->ShowInGame();

    engine::Ref<GameplayManager> self(this);
    After(
        [self] {
            if (self) self->_gameDelay = false;
        },
        0.2f);
}

// Touch comes first: the last person to jump leaves the queue and joins _jumpers in one call, so
// the check after it still finds someone alive.
void GameplayManager::Update() {
    ProcessTouch();
    CheckNobodyLeft();
}

// Dresses only those still waiting; whoever has jumped is no longer in playerChars.
void GameplayManager::DressQueue(const ShopItem& item) {
    for (const auto& person : playerChars)
        if (person)
            if (auto* equipment = person->GetComponent<CharEquipment>()) equipment->PutOn(item);
}

const CharEquipment* GameplayManager::ShopCharacter() const {
    return equipment.get();
}

// Gives null both for an unknown key and for an entry with no template. The pointer is to the
// shared template itself, so callers copy it rather than place it.
const engine::GameObject* GameplayManager::Prefab(const std::string& key) const {
    auto it = prefabs.find(key);
    return it != prefabs.end() && it->second ? &*it->second : nullptr;
}

// Entries whose object was destroyed do not count, so the queue can be empty while the list is
// not.
bool GameplayManager::QueueIsEmpty() const {
    for (const auto& p : playerChars)
        if (p) return false;
    return true;
}

// Loses once nobody waits and no jumper lives. A jumper that was destroyed, or has no
// CharMovement, counts as not living; one still in the air keeps the level going.
void GameplayManager::CheckNobodyLeft() {
    if (gameState != GameState::InGame || !QueueIsEmpty()) return;
    for (const auto& j : _jumpers)
        if (j)
            if (auto* move = j->GetComponent<CharMovement>(); move && !move->isDead()) return;
    Lose("nobody_left");
}

// Tests for held input rather than a new press, so holding on sends one person after another,
// jumpDelay apart.
void GameplayManager::ProcessTouch() {
    if (gameObject().scene()->input().held() && gameState == GameState::InGame && !_gameDelay)
        TryJumpPlayerChar();
}

void GameplayManager::TryJumpPlayerChar() {
    // Someone destroyed while waiting is no longer in the queue.
    std::erase_if(playerChars, [](const engine::Ref<engine::GameObject>& p) { return !p; });
    // _isJumping is a pause between jumps and not the flight itself: the timer below clears it
    // after jumpDelay, wherever the jumper is by then.
    if (_isJumping || playerChars.empty()) return;
    _isJumping = true;

    engine::GameObject* jumper = playerChars.front().get();
    playerChars.erase(playerChars.begin());
    _jumpers.push_back(jumper);
    engine::EventTrace::Emit("jump", {{"left", static_cast<int>(playerChars.size())}});
    if (auto* move = jumper->GetComponent<CharMovement>()) move->Jump();

    if (engine::Text* counter = _howManyTextObj.get()) {
        if (engine::Transform* holder = counter->transform().parent()) PopCounter(*holder);
        counter->text = playerChars.empty() ? "Done!" : std::to_string(playerChars.size());
    }

    // Everyone moves up one place: the new first to the jumper's spot, each other person to
    // where the one ahead stands now.
    std::vector<glm::vec3> places;
    // Places are noted before anyone steps. With A, B and C at 0, 1 and 2 and A jumping, the list
    // is {0, 1}: B goes to 0 and C to 1. They are local positions, so the queue has to share one
    // parent.
    places.reserve(playerChars.size());
    places.push_back(jumper->transform().localPosition);
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // queue.
    for (size_t i = 0; i + 1 < playerChars.size(); ++i)
        places.push_back(playerChars[i]->transform().localPosition);
    for (size_t i = 0; i < playerChars.size(); ++i)
        if (auto* move = playerChars[i]->GetComponent<CharMovement>())
            move->StepForward(places[i], i == 0);

    engine::Ref<GameplayManager> self(this);
    After(
        [self] {
            if (self) self->_isJumping = false;
        },
        jumpDelay);
}

void GameplayManager::PopCounter(engine::Transform& holder) {
    // Shrinks from 1.25 to a fixed 1, so a pop that interrupts another cannot leave the counter
    // enlarged.
    engine::Tween::Scale(holder, 1.0f, 0.25f).From(1.25f);
}

void GameplayManager::TurnMarkRed(engine::GameObject& mark) {
    if (auto* image = mark.GetComponent<engine::Image>())
        engine::Tween::To(
            *image, [](engine::Image& i) { return i.color; },
            [](engine::Image& i, engine::Color c) { i.color = c; }, engine::Color::Red(), 0.5f);
    engine::Transform& t = mark.transform();
    // The mark's present scale is the target and twice that the start, so it lands at the size its
    // template gave it.
    engine::Tween::Scale(t, t.localScale, 0.5f)
        .From(t.localScale * 2.0f)
        .SetEase(engine::Ease::OutBounce);
}

// Counts one death and reddens its mark, left to right. With 3 marks, the first death leaves 2 and
// gives index 3 - 2 - 1 = 0; the third leaves 0, gives index 2 and ends the level.
void GameplayManager::TryLose() {
    if (gameState != GameState::InGame) return;
    ++_deathsCounted;
    --_loseCondition;
    if (engine::GameObject* marks = _deathCountUi.get()) {
        int index = static_cast<int>(marks->children().size()) - _loseCondition - 1;
        if (index >= 0 && index < static_cast<int>(marks->children().size())) {
            engine::GameObject* mark = marks->children()[static_cast<size_t>(index)].get();
            TurnMarkRed(*mark);
        }
    }
    if (_loseCondition <= 0) Die();
}

void GameplayManager::Die() {
    Lose("deaths");
}

// The test for InGame lets only the first cause count, and a level already won can no longer be
// lost. The cause goes into the trace only.
void GameplayManager::Lose(const char* cause) {
    if (gameState != GameState::InGame) return;
    engine::EventTrace::Emit("lose", {{"template", _level}, {"cause", cause}});
    if (audioManager) audioManager->PlaySfx("LevelFail", 1.0f, false, 0.5f);
    for (const auto& person : playerChars)
        if (person)
            if (auto* move = person->GetComponent<CharMovement>()) move->Die(false, 20.0f, true);
    for (const auto& rival : enemyChars)
        if (rival)
            if (auto* e = rival->GetComponent<Enemy>()) e->Win();
    SetGameState(GameState::DeadStage);
    // The camera stops following its target here, while lookAt is left as it was.
    if (mainVCAM) mainVCAM->follow.Reset();
    if (audioManager) audioManager->OnLevelEnd();

    engine::Ref<GameplayManager> self(this);
    After(
        [self] {
            if (PlayScreens* ui = self ? Through<PlayScreens>(self->uiManager) : nullptr)
                ui->ShowFailLevel();
        },
        1.0f);
}

// Accepted only during play, so a win after a loss, or a second win, changes nothing.
void GameplayManager::RunWinStage() {
    if (gameState != GameState::InGame) return;
    SetGameState(GameState::WinStage);
    engine::EventTrace::Emit("win", {{"template", _level}, {"coins", numCoins}});
    if (audioManager) audioManager->OnLevelEnd();
    if (engine::ParticleSystem* confetti = _confettiVfx.get()) confetti->Play();
    if (audioManager) audioManager->PlaySfx("LevelSuccess", 1.0f, false, 0.5f);

    engine::Ref<GameplayManager> self(this);
    After(
        [self] {
            PlayScreens* ui = self ? Through<PlayScreens>(self->uiManager) : nullptr;
            if (!ui) return;
            std::optional<ShopItem> unlock;
            if (const auto* ads = Through<const UnlockProgress>(self->adManager))
                unlock = ads->UnlockItem();
            // Coins and multiplier are read when the timer fires, so EndSession, which resets
            // both, has to come later than this.
            ui->ShowSuccessLevel(self->numCoins, self->bonusMultiplier, unlock);
        },
        1.0f);
}

// Each coin is stored at once and is kept even if the level is lost; numCoins is only the base for
// EndSession's extra.
void GameplayManager::GainCoin(glm::vec3 pos) {
    ++numCoins;
    engine::EventTrace::Emit("coin", {{"total", numCoins}});
    if (PlayScreens* ui = Through<PlayScreens>(uiManager))
        ui->AddCollectibleToUI(1, 0.0f, 1.0f, false, false, pos, 1, true);
    PlayerPreferences::Instance().AddCoin(1);
}

void GameplayManager::EndSession() {
    _isLevelReady = false;
    SetGameState(GameState::MainMenu);
    _isBonusStageActive = false;

    // The level's own coins were stored one by one; only the multiplier's extra is added.
    // Worked out in float, so that 1.9 x 10 coins gives 9 and not the 8 that double gives.
    float bonus = std::max(0.0f, bonusMultiplier - 1.0f) * static_cast<float>(numCoins);
    if (!std::isfinite(bonus)) bonus = 0.0f;
    // Capped in double because float cannot hold the largest int exactly, and converting a larger
    // value to int is undefined.
    double capped =
        std::min(static_cast<double>(bonus), static_cast<double>(std::numeric_limits<int>::max()));
    PlayerPreferences::Instance().AddCoin(static_cast<int>(capped));
    engine::EventTrace::Emit("coins_paid", {{"coins", static_cast<int>(capped)},
                                            {"source", "EndSession"},
                                            {"balance", PlayerPreferences::Instance().coins()}});
    // With the count at 0, a second call would pay nothing more.
    numCoins = 0;
    bonusMultiplier = 1.0f;

    ClearLevel();
    if (engine::ParticleSystem* confetti = _confettiVfx.get()) confetti->Stop();
}

// The Refs are reset by hand so that tests of world see no level at once, whenever the scene
// carries out the destruction.
void GameplayManager::ClearLevel() {
    engine::Scene* scene = gameObject().scene();
    if (engine::GameObject* w = world.get()) scene->Destroy(w);
    world.Reset();
    if (engine::GameObject* p = player.get()) scene->Destroy(p);
    player.Reset();
}

// An unknown key or an empty entry is passed over silently. The copy keeps the template's own
// rotation and is destroyed after `duration`.
void GameplayManager::SpawnVfx(const std::string& vfxKey, glm::vec3 pos, float duration,
                               engine::Transform* parent) {
    auto it = vfxs.find(vfxKey);
    if (it == vfxs.end() || !it->second) return;
    const engine::GameObject& vfx = *it->second;
    engine::GameObject* copy = engine::Instantiate(vfx, pos, vfx.transform().localRotation, parent);
    gameObject().scene()->Destroy(copy, duration);
}

void GameplayManager::SwitchCameraTo(CameraState camState) {
    cameraState = camState;
    if (!mainVCAM) return;
    // Only the main camera's priority changes, between 10 and 9; those of the two end cameras are
    // left alone.
    mainVCAM->priority = camState == CameraState::Default ? 10 : 9;
}

// Points whichever of the three cameras exist at one target, for both following and looking.
void GameplayManager::BindCameraTo(engine::Transform* cameraOwner) {
    for (auto* cam : {mainVCAM.get(), endVCAMWin.get(), endVCAMLose.get()}) {
        if (!cam) continue;
        cam->follow = cameraOwner;
        cam->lookAt = cameraOwner;
    }
}

RAILLEAP_COMPONENT(GameplayManager);
// The main menu's start button is bound to this in the scene.
RAILLEAP_METHOD(GameplayManager, StartGame);

}  // namespace game
