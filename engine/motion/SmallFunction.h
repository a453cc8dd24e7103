#pragma once

#include <cassert>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 24>
class SmallFunction;

// A move-only callable that keeps callables of up to Capacity bytes inside itself, so
// storing the usual lambda ([this], [this, ref]) never touches the heap. A bigger callable
// still works and is boxed on the heap.
template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
  public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, SmallFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) SmallFunction(F&& f) {
        Emplace(std::forward<F>(f));
    }

    SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return _invoke != nullptr; }

    R operator()(Args... args) const {
        assert(_invoke && "calling an empty SmallFunction");
        return _invoke(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...);
    }

    void Reset() {
        if (_manage) _manage(nullptr, _storage);
        _invoke = nullptr;
        _manage = nullptr;
    }

    // Whether a callable of type F is kept inline (no heap allocation).
    template <class F>
    static constexpr bool kFitsInline =
        sizeof(F) <= Capacity &&
        alignof(F) <= alignof(void*) && std::is_nothrow_move_constructible_v<F>;

  private:
    using Invoke = R (*)(void* storage, Args...);
    // Moves the callable from src into dst, or destroys src when dst is null.
    using Manage = void (*)(void* dst, void* src);

    template <class F>
    void Emplace(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (kFitsInline<Fn>) {
            ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(f));
            _invoke = [](void* s, Args... args) -> R {
                return (*std::launder(static_cast<Fn*>(s)))(std::forward<Args>(args)...);
            };
            _manage = [](void* dst, void* src) {
                Fn* from = std::launder(static_cast<Fn*>(src));
                if (dst) ::new (dst) Fn(std::move(*from));
                from->~Fn();
            };
        } else {
            Fn* boxed = new Fn(std::forward<F>(f));
            ::new (static_cast<void*>(_storage)) Fn*(boxed);
            _invoke = [](void* s, Args... args) -> R {
                return (**static_cast<Fn**>(s))(std::forward<Args>(args)...);
            };
            _manage = [](void* dst, void* src) {
                Fn* p = *static_cast<Fn**>(src);
                if (dst)
                    ::new (dst) Fn*(p);
                else
                    delete p;
            };
        }
    }

    void MoveFrom(SmallFunction& other) {
        if (!other._invoke) return;
        other._manage(_storage, other._storage);
        _invoke = other._invoke;
        _manage = other._manage;
        other._invoke = nullptr;
        other._manage = nullptr;
    }

    // Pointer alignment keeps a small function small; callables that need more are boxed.
    alignas(void*) unsigned char _storage[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    Invoke _invoke = nullptr;
    Manage _manage = nullptr;
};

}  // namespace engine
