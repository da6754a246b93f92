// Touch input: turns the engine's raw input into the game's touch-down / touch-up events.
// One event at most per frame. On a phone the first finger counts; on desktop the arrow
// keys and any other key or mouse button stand in for touches.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine.h"

namespace tarvex {

enum class TouchDirection { none = 0, left = 1, right = 2 };

// A static event with subscribe/unsubscribe by handle; raising with no subscriber does nothing.
template <class... Args>
class GameEvent {
public:
    using Handler = std::function<void(Args...)>;
    int Subscribe(Handler h) {
        handlers_.push_back({next_, std::move(h)});
        return next_++;
    }
    void Unsubscribe(int id) { std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; }); }
    void Raise(Args... args) {
        if (handlers_.empty()) return;
        auto copy = handlers_;  // a handler may unsubscribe while we raise
        for (auto& e : copy) e.fn(args...);
    }
    bool empty() const { return handlers_.empty(); }
    void Clear() { handlers_.clear(); }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int next_ = 1;
};

class InputManager : public eng::Component {
public:
    static inline GameEvent<TouchDirection> OnTouchedDown;
    static inline GameEvent<> OnTouchedUp;

    void Update() override;
};

}  // namespace tarvex
