#include "game/rewards/BestAdManager.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "game/data/PlayerPreferences.h"

namespace game {

void BestAdManager::Awake() {
    RootManager::adManager = this;
}

void BestAdManager::Start() {
    LoadManagers();
    LoadCurrentUnlockItem();
}

void BestAdManager::LoadCurrentUnlockItem() {
    PlayerPreferences& prefs = PlayerPreferences::Instance();
    currentUnlockItem = prefs.GetUnlockItem();
    currentUnlockProgress = prefs.GetUnlockItemProgress();
}

void BestAdManager::IncreaseUnlockProgress() {
    currentUnlockProgress += UNLOCK_ITEM_PROGRESS;
    PlayerPreferences::Instance().SaveUnlockItemProgress(std::min(currentUnlockProgress, 100));
}

RAILLEAP_COMPONENT(BestAdManager);

}  // namespace game
