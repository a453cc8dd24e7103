/*
 * Gives each state of play the name that SetGameState writes to the trace.
 */
#include "game/core/GameState.h"

namespace game {

const char* ToString(GameState state) {
    switch (state) {
        case GameState::MainMenu:
            return "MainMenu";
        case GameState::InGame:
            return "InGame";
        case GameState::DeadStage:
            return "DeadStage";
        case GameState::WinStage:
            return "WinStage";
        case GameState::LevelMenu:
            return "LevelMenu";
    }
    // Reached only by a number cast to GameState that matches no enumerator.
    return "?";
}

}  // namespace game
