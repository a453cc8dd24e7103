#pragma once

#include <new>
#include <type_traits>

namespace engine {

class Object;

// The setter of a float animation, stepped for every animation in every frame: a small,
// trivially copyable callable kept by its bytes, so it needs no manager, copies freely and
// takes its value in a register. Other callables go through the general vec4 setter.
class FloatSetter {
  public:
    template <class F>
    static constexpr bool kFits =
        sizeof(F) <= 8 &&
        alignof(F) <= 8 && std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<F>;

    FloatSetter() = default;
    template <class F>
    requires(kFits<F> && !std::is_same_v<F, FloatSetter>) explicit FloatSetter(F f) {
        ::new (static_cast<void*>(_capture)) F(f);
        _invoke = [](void* capture, Object* target, float value) {
            (*std::launder(static_cast<F*>(capture)))(target, value);
        };
    }

    void operator()(Object* target, float value) { _invoke(_capture, target, value); }

  private:
    using Invoke = void (*)(void* capture, Object* target, float value);
    Invoke _invoke = nullptr;
    alignas(8) unsigned char _capture[8] = {};
};

}  // namespace engine
