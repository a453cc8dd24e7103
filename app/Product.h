#pragma once

namespace app {

// The folder the player's data is kept in under the platform's data folder. It is the one
// the game has always used, so stored progress is found again.
inline constexpr const char* kDataFolderName = "railleap";

}  // namespace app
