// DueCallbacks: the callbacks a local service owes, run together at the start of the next
// frame of the engine it belongs to (never inside the call that queued them).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng::local {

class DueCallbacks {
  public:
    void Later(std::function<void()> callback) { due_.push_back(std::move(callback)); }
    // Runs what is due; callbacks queued while these run wait for the next frame.
    void RunDue() {
        std::vector<std::function<void()>> now;
        now.swap(due_);
        for (auto& callback : now)
            if (callback) callback();
    }

  private:
    std::vector<std::function<void()>> due_;
};

}  // namespace eng::local
