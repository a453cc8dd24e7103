/*
 * Gives a character its floating name and flag. Start may pick a random flag picture, while
 * SetName writes the text, measures it and places the flag beside it. NameRivals gathers the
 * labels of a group, draws all their names in one request and passes each through SetName.
 */
#include "game/characters/NameController.h"

#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/NameGenerator.h"
#include "game/characters/QueueHost.h"
#include "game/data/PlayerPreferences.h"

namespace game {
namespace {

constexpr float kFlagGap = 0.15f;

}  // namespace

void NameController::Describe(engine::SchemaBuilder<NameController>& s) {
    s.Field<&NameController::flagIcon>("flagIcon")
        .Field<&NameController::textName>("textName")
        .Field<&NameController::randomizeFlag>("randomizeFlag")
        .Field<&NameController::charName>("charName");
}

void NameController::Start() {
    LoadManagers();
    if (!randomizeFlag) return;
    const QueueHost* gm = Through<const QueueHost>(gameplayManager);
    engine::Image* flag = flagIcon.get();
    // Without flags to pick from the flag keeps its picture.
    if (!gm || !flag || gm->FlagIcons().empty()) return;
    const auto& icons = gm->FlagIcons();
    // The index relies on Range leaving out its upper bound: 5 icons need 0 to 4.
    flag->sprite = icons[size_t(engine::Random::Range(0, int(icons.size())))];
}

void NameController::SetName(const std::string& name, bool isPlayer) {
    charName = name;
    if (engine::Text* label = textName.get()) {
        label->text = name;
        // Measured after the text is set, so the bounds belong to the new name.
        const engine::TextLayout& laid = label->Layout();
        // The bounds are in the label's own units; its transform takes them to ours.
        const engine::Transform& lt = label->transform();
        // With the label at x 0.2, bounds starting at -50 and scale 0.01, left is -0.3 and the
        // flag goes to -0.45. Label and flag need the same parent space for this to line up.
        float left = lt.localPosition.x + laid.bounds.x * lt.localScale.x;
        if (engine::Image* flag = flagIcon.get()) {
            engine::Transform& ft = flag->transform();
            ft.localPosition.x = left - kFlagGap;
        }
    }
    if (isPlayer) PlayerPreferences::Instance().UpdatePlayerName(name);
}

void NameController::NameRivals(const std::vector<engine::Ref<engine::GameObject>>& rivals) {
    std::vector<NameController*> labels;
    for (const auto& rival : rivals)
        if (rival)
            if (auto* label = rival->GetComponentInChildren<NameController>(true))
                labels.push_back(label);
    // With nobody to name, the generator is not touched, so a missing list logs no error.
    if (labels.empty()) return;
    std::vector<std::string> names;
    try {
        // All names are drawn before any label changes, so a failure cannot leave the group half
        // named.
        names = NameGenerator::Instance().GetRandomEnemyNames(int(labels.size()));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the rivals go unnamed: ") + e.what());
        return;
    }
    // Passing false keeps rival names out of the player's stored preferences.
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->SetName(names[i], false);
}

RAILLEAP_COMPONENT(NameController);

}  // namespace game
