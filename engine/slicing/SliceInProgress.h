#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Schema.h"

namespace engine {

// Present and running on an object while a cut of it is being computed. Copies of the object
// made during the cut carry an idle one, which is removed at the end of the frame.
class SliceInProgress : public Behaviour {
  public:
    static bool IsOn(const GameObject& object);
    static void Describe(SchemaBuilder<SliceInProgress>&) {}

  private:
    friend class SliceableBase;
    bool _running = false;  // runtime only: a copy starts idle
};

}  // namespace engine
