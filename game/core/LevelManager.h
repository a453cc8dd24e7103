#pragma once

#include "engine/core/Schema.h"
#include "engine/flow/Routine.h"
#include "game/core/DuoBehaviour.h"

namespace game {

// Numbers the levels. The player's level number counts up from 1 without end; the game
// ships numLevels templates, and after the first pass the first numSkipLevels of them
// never come back. Reports each level's start and end, advances the stored counters when a
// level ends, and has the gameplay manager set up the next level one frame later.
class LevelManager : public DuoBehaviour {
  public:
    static void Describe(engine::SchemaBuilder<LevelManager>& s);

    // The player's level number as last read from the preferences, and its template.
    int currentLevel() const { return _currentLevel; }
    int prefabLevel() const { return _prefabLevel; }
    // The number of level templates the game plays, numbered from 1.
    int levelCount() const { return numLevels; }
    int skipLevelCount() const { return numSkipLevels; }

    void OnLevelStart();
    void OnLevelSuccess(bool shouldIncreaseUnlockProgress);
    void OnLevelFail();
    // Prepares the next level without touching counters or reports.
    void OnLevelEnd();
    // Waits one frame, then sets up the template of the stored level. Not started.
    engine::Routine PrepareNewLevel();

    // The template for a level number by this manager's settings.
    int GetPrefabLevelToPlay(int level) const;
    // The cycling rule itself: levels 1..N play templates 1..N; after that the templates
    // S+1..N repeat. A level below 1 counts as 1; N below 1 as 1.
    static int TemplateFor(int level, int numLevels, int numSkipLevels);

    void Awake() override;
    void Start() override;

  private:
    void InitWithLevel(int level);
    void ResetLevel(int level);
    void StartPrepareNewLevel();

    int numLevels = 3;
    int numSkipLevels = 1;
    int _currentLevel = 0;
    int _prefabLevel = 0;
};

}  // namespace game
