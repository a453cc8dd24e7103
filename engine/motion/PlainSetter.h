#pragma once

#include <glm/vec4.hpp>
#include <new>
#include <type_traits>

namespace engine {

class Object;

// The setter of a plain animation, called for every animation in every frame: a small,
// trivially copyable callable kept by its bytes, so it needs no manager, copies freely and
// sits in sixteen bytes beside the values it writes. Bigger callables are kept elsewhere
// and reached through a small one.
template <class Value>
class PlainSetter {
  public:
    template <class F>
    static constexpr bool kFits =
        sizeof(F) <= 8 &&
        alignof(F) <= 8 && std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<F>;

    PlainSetter() = default;
    template <class F>
    requires(kFits<F> && !std::is_same_v<F, PlainSetter>) explicit PlainSetter(F f) {
        ::new (static_cast<void*>(_capture)) F(f);
        _invoke = [](void* capture, Object* target, Value value) {
            (*std::launder(static_cast<F*>(capture)))(target, value);
        };
    }

    void operator()(Object* target, Value value) { _invoke(_capture, target, value); }

  private:
    using Invoke = void (*)(void* capture, Object* target, Value value);
    Invoke _invoke = nullptr;
    alignas(8) unsigned char _capture[8] = {};
};

// A float goes in a register.
using FloatSetter = PlainSetter<float>;
// By reference: a vec4 passed by value arrives in two halves that the setter has to join
// again through memory, a stall on every step.
using VectorSetter = PlainSetter<const glm::vec4&>;

}  // namespace engine
