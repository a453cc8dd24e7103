#pragma once

#include <cassert>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Weak handle to a game object or component. Every use looks the object up again, so a
// Ref to something destroyed reads as empty and never dangles. `if (ref)` is how code asks
// whether the object still exists.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _id(object ? object->id() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // Checked conversion from any object: empty when it is not a T.
    static Ref From(Object* object) { return Ref(dynamic_cast<T*>(object)); }

    T* get() const { return static_cast<T*>(Object::Resolve(_id)); }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref used after its object was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    ObjectId id() const { return _id; }
    void Reset() { _id = {}; }

    // Two refs are equal when they name the same live object; all dead refs equal empty.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    ObjectId _id;
};

}  // namespace engine
