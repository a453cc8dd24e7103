#pragma once

#include <cstring>
#include <glm/vec4.hpp>
#include <new>
#include <type_traits>

namespace engine {

class Object;

// Four floats in one register (GCC's and Clang's vector extension): how a vector value
// travels to its setter, with no round trip through memory on every step.
using Lanes = float __attribute__((vector_size(16)));

inline Lanes LanesOf(const glm::vec4& v) {
    Lanes l;
    std::memcpy(&l, &v, sizeof l);
    return l;
}
inline glm::vec4 Vec4Of(Lanes l) {
    glm::vec4 v;
    std::memcpy(&v, &l, sizeof v);
    return v;
}

// The setter of a plain animation, called for every animation in every frame: a small,
// trivially copyable callable kept by its bytes, so it needs no manager, copies freely and
// sits in sixteen bytes beside the values it writes. Bigger callables are kept elsewhere
// and reached through a small one. Value is what the callable takes; Passed is how it
// travels.
template <class Value, class Passed = Value>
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
        _invoke = [](void* capture, Object* target, Passed value) {
            if constexpr (std::is_same_v<Passed, Lanes>)
                (*std::launder(static_cast<F*>(capture)))(target, Vec4Of(value));
            else
                (*std::launder(static_cast<F*>(capture)))(target, value);
        };
    }

    void operator()(Object* target, Passed value) { _invoke(_capture, target, value); }

  private:
    using Invoke = void (*)(void* capture, Object* target, Passed value);
    Invoke _invoke = nullptr;
    alignas(8) unsigned char _capture[8] = {};
};

// A float goes in a register.
using FloatSetter = PlainSetter<float>;
// A vector setter takes a glm::vec4, which goes in one register as Lanes.
class VectorSetter : public PlainSetter<const glm::vec4&, Lanes> {
  public:
    using PlainSetter::PlainSetter;
    using PlainSetter::operator();
    void operator()(Object* target, const glm::vec4& value) { (*this)(target, LanesOf(value)); }
};

}  // namespace engine
