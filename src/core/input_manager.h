// Touch input: turns the engine's raw input into the game's touch-down / touch-up events.
// One event at most per frame. On a phone the first finger counts; on desktop the arrow
// keys and any other key or mouse button stand in for touches.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace tarvex {

enum class TouchDirection { none = 0, left = 1, right = 2 };

// A static event with subscribe/unsubscribe by handle; raising with no subscriber does nothing.
template <class... Args>
class GameEvent {
  public:
    using Handler = eng::Callback<void(Args...)>;
    int Subscribe(Handler h) {
        Edit().push_back({next_, std::move(h)});
        return next_++;
    }
    void Unsubscribe(int id) {
        if (handlers_) std::erase_if(Edit(), [id](const Entry& e) { return e.id == id; });
    }
    // Calls the handlers subscribed when the raise began. A handler may subscribe or
    // unsubscribe meanwhile: the list is copied only then (see Edit), never per raise.
    void Raise(Args... args) {
        if (!handlers_ || handlers_->empty()) return;
        const std::shared_ptr<const std::vector<Entry>> raising = handlers_;
        for (auto& e : *raising) e.fn(args...);
    }
    bool empty() const { return !handlers_ || handlers_->empty(); }
    void Clear() { handlers_.reset(); }

  private:
    struct Entry {
        int id;
        Handler fn;
    };
    // The list to change: a fresh copy while a raise still walks the current one.
    std::vector<Entry>& Edit() {
        if (!handlers_)
            handlers_ = std::make_shared<std::vector<Entry>>();
        else if (handlers_.use_count() > 1)
            handlers_ = std::make_shared<std::vector<Entry>>(*handlers_);
        return *handlers_;
    }
    std::shared_ptr<std::vector<Entry>> handlers_;
    int next_ = 1;
};

class InputManager : public eng::Component {
  public:
    static inline GameEvent<TouchDirection> OnTouchedDown;
    static inline GameEvent<> OnTouchedUp;

    void Update() override;
};

}  // namespace tarvex
