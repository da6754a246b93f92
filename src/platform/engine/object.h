// Base of everything the engine owns (scene objects and components) and the weak handle
// through which everything else refers to them. A handle to a destroyed object reads as
// absent: the owner keeps a life token, handles keep a weak view of it. A plain object that
// is no scene object (a service wrapper, a singleton) keeps one the same way by deriving
// from LifeTracked, so that the callbacks it hands out check it through the same handle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// The life token: made with its owner, gone with it. A copy is another owner with its own.
class LifeTracked {
  public:
    LifeTracked() : life_(std::make_shared<const int>(0)) {}
    LifeTracked(const LifeTracked&) : LifeTracked() {}
    LifeTracked& operator=(const LifeTracked&) { return *this; }

    const std::shared_ptr<const int>& LifeToken() const { return life_; }

  private:
    std::shared_ptr<const int> life_;
};

class Object : public LifeTracked {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    uint64_t InstanceId() const { return id_; }
    // True from the Destroy call on (the object itself goes at the end of the frame).
    bool IsDestroyPending() const { return destroyPending_; }

  protected:
    std::string name_;
    bool destroyPending_ = false;

  private:
    friend class World;
    uint64_t id_ = 0;
};

// Weak handle: never dangles. Reads as null once the object (an Object or any other
// LifeTracked) has been destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Reset(o.Get());
    }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        if (p)
            life_ = static_cast<const LifeTracked*>(p)->LifeToken();
        else
            life_.reset();
    }
    T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const int> life_;
};

}  // namespace eng
