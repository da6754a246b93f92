// FrameClient: a local service that the engine calls at the start of every frame (after
// input, before any component's Start or Update), where it delivers the callbacks it owes
// and lets an overlay it draws take the back press, and again after LateUpdate. The engine holds the service weakly:
// a service that goes first is simply no longer called.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace eng {
class Engine;
}

namespace eng::local {

class FrameClient : public std::enable_shared_from_this<FrameClient> {
  public:
    virtual ~FrameClient() = default;
    virtual void OnFrameBegin(Engine& engine);
    // Called every frame after LateUpdate, before rendering.
    virtual void OnFrameLate(Engine&) {}
    // Called once by AttachFrameClient, before the engine's next frame: where a client makes
    // the screens it shows later, so that showing them builds nothing.
    virtual void OnAttached(Engine&) {}

  protected:
    // Runs `callback` at the start of the next frame of an engine this client is attached to.
    void Later(std::function<void()> callback) { due_.push_back(std::move(callback)); }
    // `work` for a button or callback that may outlive this client: it runs only while the
    // client (owned by a shared_ptr) still exists.
    template <class T>
    std::function<void()> WhileAlive(std::function<void(T&)> work) {
        std::weak_ptr<FrameClient> self = weak_from_this();
        return [self, work] {
            if (std::shared_ptr<FrameClient> c = self.lock()) work(static_cast<T&>(*c));
        };
    }

  private:
    std::vector<std::function<void()>> due_;
};

// Calls `client` at the start of every frame of `engine` while both exist.
void AttachFrameClient(Engine& engine, std::weak_ptr<FrameClient> client);

}  // namespace eng::local
