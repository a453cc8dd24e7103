/*
 * Turns an interface state into its name for display, with a "?" in place of a failure.
 */
#include "game/ui/UIState.h"

namespace game {

const char* ToString(UIState state) {
    switch (state) {
        case UIState::Preload:
            return "Preload";
        case UIState::MainMenu:
            return "MainMenu";
        case UIState::InGame:
            return "InGame";
        case UIState::FailLevel:
            return "FailLevel";
        case UIState::SuccessLevel:
            return "SuccessLevel";
        case UIState::LevelMenu:
            return "LevelMenu";
    }
    // Reached only by a value outside the enum, such as one cast from an integer; the switch has
    // no default.
    return "?";
}

}  // namespace game
