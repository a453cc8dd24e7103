/*
 * Forwards static calls to a GUIManager's section and dim-panel operations, so a test can run one
 * step by itself; the level accessor returns a reference, so a test can write that field as well
 * as read it.
 */
#pragma once

#include "game/ui/GUIManager.h"

namespace game {

// Reaches the manager's own section operations from tests.
struct GUIManagerAccess {
    static void InitLevels(GUIManager& ui) { ui.InitLevelsSection(); }
    static void KillLevels(GUIManager& ui) { ui.KillLevelsSection(); }
    static void InitControls(GUIManager& ui) { ui.InitControlsSection(); }
    static void KillControls(GUIManager& ui) { ui.KillControlsSection(); }
    static void DoDim(GUIManager& ui, std::function<void()> f) { ui.DoDimBg(std::move(f)); }
    static void KillDim(GUIManager& ui) { ui.KillDimBg(); }
    static int& currentLevel(GUIManager& ui) { return ui._currentLevel; }
};

}  // namespace game
