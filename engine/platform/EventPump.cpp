/*
 * Drains SDL's queue on each Pump. Window requests gather into flags, while pointer, key and
 * window events go on to DeviceInput, which feeds the Input. Construction takes one count on SDL's
 * event subsystem and destruction returns it; without that count Pump reports nothing.
 */
#include "engine/platform/EventPump.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

EventPump::EventPump() {
    // Counted by SDL: the window's video system keeps it up as well.
    _started = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!_started) Log::Warning(std::string("no input events: ") + SDL_GetError());
}

EventPump::~EventPump() {
    if (_started) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

WindowEvents EventPump::Pump(Input& input) {
    WindowEvents out;
    if (!_started) return out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    out.exposed = true;
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F3) {
                    out.toggleOverlay = true;
                    // Moves to the next event, past _device.Handle, so Input never hears of this
                    // key.
                    continue;
                }
                if (e.key.keysym.sym == SDLK_F5) {
                    out.reload = true;
                    continue;
                }
                break;
            default:
                break;
        }
        // Window events come here too, since the device tracks size and focus loss.
        _device.Handle(e, input);
    }
    return out;
}

}  // namespace engine
