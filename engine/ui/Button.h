#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"
#include "engine/ui/CallTarget.h"

namespace engine {

// A pressable interface element; its object carries a RectTransform for where it is. The
// canvas presses it when a touch goes down on it and clicks it when that touch is released
// over it. Handlers come from data (the bound calls) and from code (added and removed by
// id); bound calls run first, then code handlers in the order they were added.
class Button : public Behaviour {
  public:
    using Handler = std::function<void()>;
    using HandlerId = int;

    bool interactable = true;
    std::vector<CallTarget> onClick;
    std::vector<CallTarget> onPress;

    static void Describe(SchemaBuilder<Button>& s);

    HandlerId AddClickHandler(Handler h);
    HandlerId AddPressHandler(Handler h);
    // False when no handler has this id.
    bool RemoveHandler(HandlerId id);

    // Runs the handlers, as a touch would. Nothing while the button is not interactable or
    // not active and enabled. A handler may destroy the button or remove handlers.
    void Press();
    void Click();

    void Awake() override;

  private:
    struct Entry {
        HandlerId id;
        bool click;
        Handler handler;
    };
    void Run(bool click);
    std::vector<Entry> _handlers;
    HandlerId _nextId = 1;
};

}  // namespace engine
