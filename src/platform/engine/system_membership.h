// Membership of a component in the engine system that walks it every frame (renderers and
// cameras in the render system, colliders in physics, animators, audio sources): joined
// when the component is enabled, left when it is disabled or destroyed. The component
// leaves the system it joined, which outlives every object of its engine.
#pragma once

namespace eng {

template <class System>
class SystemMembership {
  public:
    template <class T>
    void Join(T* member) {
        if (joined_) return;
        if (System* s = System::Current()) {
            s->Add(member);
            joined_ = s;
        }
    }
    template <class T>
    void Leave(T* member) {
        if (!joined_) return;
        joined_->Remove(member);
        joined_ = nullptr;
    }
    bool joined() const { return joined_ != nullptr; }

  private:
    System* joined_ = nullptr;
};

}  // namespace eng
