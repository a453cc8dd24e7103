/*
 * Turns the player's stored level into a template number and has GameplayManager set that template
 * up. Awake works out the first one, which GameplayManager asks for itself; after a level ends,
 * the stored progress is updated first and a routine sets up the next template one frame later.
 */
#include "game/play/LevelManager.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/flow/Routines.h"
#include "engine/services/Analytics.h"
#include "game/data/PlayerPreferences.h"
#include "game/play/GameplayManager.h"
#include "game/play/UnlockProgress.h"

namespace game {

void LevelManager::Describe(engine::SchemaBuilder<LevelManager>& s) {
    s.Field<&LevelManager::numLevels>("numLevels");
    s.Field<&LevelManager::numSkipLevels>("numSkipLevels");
}

// Levels past the last template repeat, leaving out the first S. With N = 10 and S = 3, level 11
// gives 3 + 0 % 7 + 1 = 4, level 17 gives 10 and level 18 gives 4 again. An S outside 1 to N - 1
// repeats them all, so level 11 gives 1.
int LevelManager::TemplateFor(int level, int numLevels, int numSkipLevels) {
    const int L = level < 1 ? 1 : level;
    const int N = numLevels < 1 ? 1 : numLevels;
    const int S = numSkipLevels;
    if (L > N && S > 0 && S < N) return S + ((L - N - 1) % (N - S)) + 1;
    return ((L - 1) % N) + 1;
}

int LevelManager::GetPrefabLevelToPlay(int level) const {
    return TemplateFor(level, numLevels, numSkipLevels);
}

void LevelManager::Awake() {
    RootManager::Of(*this).levelManager = this;
    if (numLevels < 1) {
        engine::Log::Error("LevelManager: numLevels must be at least 1, not " +
                           std::to_string(numLevels) + "; using 1");
        numLevels = 1;
    }
    InitWithLevel(PlayerPreferences::Instance().GetLevel());
}

void LevelManager::Start() {
    LoadManagers();
}

void LevelManager::InitWithLevel(int level) {
    _currentLevel = level;
    _prefabLevel = GetPrefabLevelToPlay(level);
}

void LevelManager::ResetLevel(int level) {
    InitWithLevel(level);
    if (gameplayManager) gameplayManager->SetupGame(_prefabLevel);
}

void LevelManager::OnLevelStart() {
    engine::Analytics::LevelStarted(std::to_string(_currentLevel));
}

void LevelManager::OnLevelSuccess(bool shouldIncreaseUnlockProgress) {
    if (shouldIncreaseUnlockProgress)
        if (UnlockProgress* ads = Through<UnlockProgress>(adManager)) ads->IncreaseUnlockProgress();
    PlayerPreferences& prefs = PlayerPreferences::Instance();
    prefs.IncreaseLevel();
    prefs.IncreaseWinCount();
    // _currentLevel still names the level just played, as it changes only when the routine calls
    // ResetLevel.
    engine::Analytics::LevelFinished(true, 1.0, std::to_string(_currentLevel));
    StartPrepareNewLevel();
}

void LevelManager::OnLevelFail() {
    PlayerPreferences::Instance().IncreaseLoseCount();
    engine::Analytics::LevelFinished(false, 0.0, std::to_string(_currentLevel));
    StartPrepareNewLevel();
}

void LevelManager::OnLevelEnd() {
    StartPrepareNewLevel();
}

void LevelManager::StartPrepareNewLevel() {
    engine::Routines::Of(*this).Start(*this, PrepareNewLevel());
}

engine::Routine LevelManager::PrepareNewLevel() {
    co_await engine::NextFrame{};
    ResetLevel(PlayerPreferences::Instance().GetLevel());
}

RAILLEAP_COMPONENT(LevelManager);

}  // namespace game
