/*
 * Turns a touch on a button into calls. Press and Click both go through Run, which invokes the
 * calls bound in data and then the handlers added in code. Handlers of both kinds sit in one list,
 * told apart by a flag, and draw ids from one counter, so removal needs only the id.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Button::Describe(SchemaBuilder<Button>& s) {
    s.Field<&Button::interactable>("interactable");
    s.Field<&Button::onClick>("onClick");
    s.Field<&Button::onPress>("onPress");
}

void Button::Awake() {
    // A binding to a method nobody registered would do nothing on every press; say so once.
    for (const auto* list : {&onClick, &onPress})
        for (const CallTarget& call : *list)
            if (!MethodRegistry::Find(call.method))
                Log::Error(gameObject().path() + ": button bound to unknown method \"" +
                           call.method + "\"");
}

Button::HandlerId Button::AddClickHandler(Handler h) {
    _handlers.push_back({_nextId, true, std::move(h)});
    return _nextId++;
}

Button::HandlerId Button::AddPressHandler(Handler h) {
    _handlers.push_back({_nextId, false, std::move(h)});
    return _nextId++;
}

bool Button::RemoveHandler(HandlerId id) {
    return std::erase_if(_handlers, [id](const Entry& e) { return e.id == id; }) > 0;
}

void Button::Press() {
    Run(false);
}

void Button::Click() {
    Run(true);
}

void Button::Run(bool click) {
    if (!interactable || !isActiveAndEnabled()) return;
    Ref<Button> self(this);
    // Copies: a handler may change the lists or destroy the button.
    std::vector<CallTarget> bound = click ? onClick : onPress;
    for (const CallTarget& call : bound)
        call.Invoke();
    std::vector<Handler> handlers;
    // Collected after the bound calls have run, so a handler one of them adds still runs in this
    // pass.
    for (const Entry& e : _handlers)
        if (e.click == click && e.handler) handlers.push_back(e.handler);
    for (const Handler& h : handlers) {
        // A handler that destroys the button ends the pass here. One that only removes a later
        // handler does not: the copy still holds it.
        if (!self) return;
        h();
    }
}

RAILLEAP_COMPONENT(Button);

}  // namespace engine
