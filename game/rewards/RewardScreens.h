#pragma once

#include "game/rewards/RewardedContext.h"

namespace game {

// The interface as the end screen and the ad manager reach it: the UI manager stands on a
// higher floor and implements this, reached through its slot
// (`Through<RewardScreens>(uiManager)`).
class RewardScreens {
  public:
    // The end screen's multiplier zone taken by the player; 0 when none was taken.
    virtual float ExtraMultiplier() const = 0;
    virtual void SetExtraMultiplier(float amount) = 0;
    // A rewarded offer of the end screen ended; the interface ends the level.
    virtual void RewardedAdCompleted(RewardedContext context, bool isWin) = 0;
    // The player left the end screen without an offer; the interface ends the level.
    virtual void InterstitialAdCompleted(bool isWin) = 0;
    virtual void ShowMainMenu() = 0;

  protected:
    ~RewardScreens() = default;
};

}  // namespace game
