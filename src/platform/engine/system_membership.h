// Membership of a component in the engine system that walks it every frame (renderers and
// cameras in the render system, colliders in physics, animators, audio sources): joined
// when the component is enabled, left when it is disabled or destroyed.
#pragma once

#include "platform/engine/engine_context.h"

namespace eng {

template <class System>
class SystemMembership {
public:
    template <class T>
    void Join(T* member) {
        if (System* s = System::Current()) {
            s->Add(member);
            joined_ = true;
        }
    }
    // Safe from destructors too: an engine that is already gone has nothing to leave.
    template <class T>
    void Leave(T* member) {
        if (!joined_) return;
        joined_ = false;
        if (!Engine::Exists()) return;
        if (System* s = System::Current()) s->Remove(member);
    }
    bool joined() const { return joined_; }

private:
    bool joined_ = false;
};

}  // namespace eng
