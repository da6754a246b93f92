// UIEvent: a list of parameterless listeners (a button's onClick).
#pragma once

#include <functional>
#include <vector>

namespace eng {

class UIEvent {
  public:
    // Returns an id for RemoveListener.
    int AddListener(std::function<void()> fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Runs every listener in the order added; listeners added meanwhile wait for the next call.
    void Invoke() {
        const auto copy = listeners_;
        for (const Entry& e : copy)
            if (e.fn) e.fn();
    }

  private:
    struct Entry {
        int id = 0;
        std::function<void()> fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace eng
