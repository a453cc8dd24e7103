/*
 * Turns the store's notices into a queue of messages shown one at a time. Update collects new
 * notices, runs down the time of the one at the front, starts the next when that time is up, and
 * hands the resulting strength to SetAlpha. The front of the queue is the notice on screen for as
 * long as _left is above zero, so the two must change together.
 */
#include "game/ui/StoreNoticeController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/services/EventTrace.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerPreferences.h"

namespace game {
namespace {

// Also the shortest time a notice can stay, since Update raises a smaller showSeconds to this; a
// notice therefore starts at full strength.
constexpr float kFadeSeconds = 0.5f;

const char* KindName(engine::StoreNotice notice) {
    switch (notice) {
        case engine::StoreNotice::NotSaved:
            return "NotSaved";
        case engine::StoreNotice::CannotSave:
            return "CannotSave";
        case engine::StoreNotice::DamagedMovedAside:
            return "DamagedMovedAside";
        case engine::StoreNotice::EntrySetAside:
            return "EntrySetAside";
    }
    // Reached only by a value outside the named cases; having no default label lets the compiler
    // warn when a new notice is left out.
    return "";
}

}  // namespace

void StoreNoticeController::Describe(engine::SchemaBuilder<StoreNoticeController>& s) {
    s.Field<&StoreNoticeController::label>("label");
    s.Field<&StoreNoticeController::background>("background");
    s.Field<&StoreNoticeController::showSeconds>("showSeconds");
}

std::string_view StoreNoticeController::Message(engine::StoreNotice notice) {
    switch (notice) {
        case engine::StoreNotice::NotSaved:
            return "YOUR PROGRESS COULD NOT BE SAVED";
        case engine::StoreNotice::CannotSave:
            return "PROGRESS CANNOT BE SAVED HERE:\nCHANGES LAST FOR THIS RUN ONLY";
        case engine::StoreNotice::DamagedMovedAside:
            return "SAVED PROGRESS WAS DAMAGED:\nKEPT ASIDE, STARTING AFRESH";
        case engine::StoreNotice::EntrySetAside:
            return "PART OF THE SAVED PROGRESS WAS\nDAMAGED AND KEPT ASIDE";
    }
    return "";
}

void StoreNoticeController::Update() {
    for (engine::StoreNotice notice : PlayerPreferences::Instance().TakeNotices()) {
        engine::EventTrace::Emit("store_notice", {{"notice", KindName(notice)}});
        // A notice already waiting is not shown twice in a row.
        if (std::find(_queue.begin(), _queue.end(), notice) == _queue.end())
            _queue.push_back(notice);
    }
    const engine::Scene* scene = gameObject().scene();
    const float dt = scene ? scene->clock().deltaTime : 0.0f;
    // The front entry stays queued while it shows, so the same notice arriving meanwhile is
    // dropped. It is popped when its time reaches exactly zero, which the max guarantees.
    if (_left > 0.0f) {
        _left = std::max(0.0f, _left - dt);
        if (_left == 0.0f) _queue.pop_front();
    }
    // Runs in the same frame as the pop above, so the next notice follows without a gap.
    if (_left == 0.0f && !_queue.empty()) {
        if (engine::Text* text = label.get()) text->text = std::string(Message(_queue.front()));
        _left = std::max(showSeconds, kFadeSeconds);
    }
    // Over whatever screen opened since: the end screen, the shop, a transition.
    if (_left > 0.0f) transform().SetAsLastSibling();
    // Full strength until the last half second: 0.25 s left gives 0.5, and an idle controller
    // gives 0, which hides both parts.
    SetAlpha(std::clamp(_left / kFadeSeconds, 0.0f, 1.0f));
}

void StoreNoticeController::SetAlpha(float alpha) {
    engine::Text* text = label.get();
    engine::Image* panel = background.get();
    // A negative value means not read yet. The designed alpha must be taken before the first write
    // below, or the faded value would be kept as the design.
    if (text && _textAlpha < 0.0f) _textAlpha = text->color.a;
    if (panel && _backgroundAlpha < 0.0f) _backgroundAlpha = panel->color.a;
    if (text) text->color.a = _textAlpha * alpha;
    if (panel) panel->color.a = _backgroundAlpha * alpha;
}

RAILLEAP_COMPONENT(StoreNoticeController);

}  // namespace game
