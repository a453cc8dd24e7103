/*
 * Registers a music track's settings with the schema, each under its member's name; mySource is
 * left out because AudioManager::Awake assigns it at run time.
 */
#include "game/audio/MainSoundsClass.h"

namespace game {

void MainSoundsClass::Describe(engine::SchemaBuilder<MainSoundsClass>& s) {
    s.Field<&MainSoundsClass::clipName>("clipName")
        .Field<&MainSoundsClass::soundClip>("soundClip")
        .Field<&MainSoundsClass::clipVolume>("clipVolume")
        .Field<&MainSoundsClass::autoPlay>("autoPlay")
        .Field<&MainSoundsClass::loop>("loop")
        .Field<&MainSoundsClass::alwaysOn>("alwaysOn")
        .Field<&MainSoundsClass::mainMenuOnly>("mainMenuOnly");
}

}  // namespace game
