/*
 * Empties and checks the static manager slots. The three functions work on the same seven handles:
 * one resets them, one collects the names of those that read as empty, and one logs that list. A
 * missing manager is reported through the log and the returned bool; nothing here throws or stops
 * the loading.
 */
#include "game/core/RootManager.h"

#include <string>

#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/core/AnimationManager.h"
#include "game/core/GameplayManager.h"
#include "game/core/LevelManager.h"
#include "game/rewards/BestAdManager.h"
#include "game/shop/ShopManager.h"
#include "game/ui/GUIManager.h"

namespace game {

void RootManager::Clear() {
    levelManager.Reset();
    uiManager.Reset();
    audioManager.Reset();
    gameplayManager.Reset();
    animManager.Reset();
    shopManager.Reset();
    adManager.Reset();
}

// Tests the handles at the moment of the call, so a manager destroyed since it woke is listed too.
// The views point at string literals and stay valid afterwards.
std::vector<std::string_view> RootManager::Missing() {
    std::vector<std::string_view> missing;
    if (!levelManager) missing.push_back("LevelManager");
    if (!uiManager) missing.push_back("GUIManager");
    if (!audioManager) missing.push_back("AudioManager");
    if (!gameplayManager) missing.push_back("GameplayManager");
    if (!animManager) missing.push_back("AnimationManager");
    if (!shopManager) missing.push_back("ShopManager");
    if (!adManager) missing.push_back("BestAdManager");
    return missing;
}

bool RootManager::ReportMissing(std::string_view scenePath) {
    const std::vector<std::string_view> missing = Missing();
    for (std::string_view name : missing)
        engine::Log::Error(std::string(scenePath) + ": the scene has no " + std::string(name) +
                           "; calls to it do nothing");
    return missing.empty();
}

}  // namespace game
