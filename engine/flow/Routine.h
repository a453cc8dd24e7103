#pragma once

#include <coroutine>
#include <exception>
#include <memory>

namespace engine {

// A timed sequence: a coroutine that waits a number of seconds of frame time or one frame,
// and resumes in step 7 of the frame. Written as
//     Routine Blink() { co_await WaitSeconds{0.5f}; ...; co_await NextFrame{}; ... }
// and started with Routines::Start (or DuoBehaviour-style helpers). A Routine is a shared
// handle: copies name the same sequence. It is created suspended; starting runs it up to
// its first wait before the start call returns. A started sequence cannot be started again.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, Frame };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0.0;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    bool IsValid() const { return _state != nullptr; }
    bool started() const { return _state && _state->started; }
    bool done() const { return !_state || _state->handle.done(); }

  private:
    friend class Routines;
    struct State {
        Handle handle;
        bool started = false;
        ~State() {
            if (handle) handle.destroy();
        }
    };
    explicit Routine(Handle h) : _state(std::make_shared<State>()) { _state->handle = h; }
    std::shared_ptr<State> _state;
};

// co_await WaitSeconds{d}: resume in the first frame whose elapsed frame time since the
// wait began reaches d.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::Frame;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
