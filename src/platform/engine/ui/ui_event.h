// UIEvent: a list of parameterless listeners (a button's onClick).
#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/callback.h"

namespace eng {

class UIEvent {
  public:
    // Room for a button's listeners when it is made (with its scene), not when a screen
    // first shown in play adds them.
    UIEvent() { listeners_.reserve(2); }
    UIEvent(const UIEvent&) = default;
    UIEvent(UIEvent&&) noexcept = default;
    UIEvent& operator=(const UIEvent&) = default;
    UIEvent& operator=(UIEvent&&) noexcept = default;
    ~UIEvent() = default;

    // Returns an id for RemoveListener.
    int AddListener(Callback<void()> fn) {
        (invoking_ > 0 ? joining_ : listeners_).push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        // While the listeners run, one that has not joined yet goes at once, others after.
        if (invoking_ > 0 && std::erase_if(joining_, [id](const Entry& e) { return e.id == id; }) == 0) {
            leaving_.push_back(id);
            return;
        }
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() {
        if (invoking_ > 0) {
            joining_.clear();
            for (const Entry& e : listeners_) leaving_.push_back(e.id);
            return;
        }
        listeners_.clear();
    }
    int listenerCount() const {
        size_t n = joining_.size();
        for (const Entry& e : listeners_)
            if (std::find(leaving_.begin(), leaving_.end(), e.id) == leaving_.end()) ++n;
        return static_cast<int>(n);
    }
    // Runs every listener in the order added, each one there when the call began (even one
    // removed meanwhile); listeners added meanwhile wait for the next call. Copies nothing.
    void Invoke() {
        ++invoking_;
        try {
            for (size_t i = 0, n = listeners_.size(); i < n; ++i)
                if (listeners_[i].fn) listeners_[i].fn();
        } catch (...) {
            --invoking_;
            throw;
        }
        if (--invoking_ > 0) return;
        for (int id : leaving_) std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
        leaving_.clear();
        for (Entry& e : joining_) listeners_.push_back(std::move(e));
        joining_.clear();
    }

  private:
    struct Entry {
        int id = 0;
        Callback<void()> fn;
    };
    std::vector<Entry> listeners_;
    std::vector<Entry> joining_;  // added while the listeners run
    std::vector<int> leaving_;    // removed while the listeners run
    int invoking_ = 0;            // calls under way (a listener may call it again)
    int nextId_ = 1;
};

}  // namespace eng
