/*
 * Connects a client to the engine's frame hooks through a small EngineSystem that locks a weak
 * pointer on each call, so the client stays alive during the call and is skipped once gone.
 */
#include "platform/local/frame_client.h"

#include "platform/engine_host.h"

namespace eng::local {

namespace {

class FrameClientSystem final : public EngineSystem {
  public:
    FrameClientSystem(Engine& engine, std::weak_ptr<FrameClient> client) : engine_(engine), client_(client) {}
    void OnFrameBegin() override {
        if (std::shared_ptr<FrameClient> c = client_.lock()) c->OnFrameBegin(engine_);
    }
    void OnLateFrame() override {
        if (std::shared_ptr<FrameClient> c = client_.lock()) c->OnFrameLate(engine_);
    }

  private:
    Engine& engine_;
    std::weak_ptr<FrameClient> client_;
};

}  // namespace

void FrameClient::OnFrameBegin(Engine&) {
    // Callbacks queued while these run wait for the next frame.
    std::vector<std::function<void()>> now;
    // Swapping first lets a callback call Later without disturbing the vector this loop walks.
    now.swap(due_);
    for (auto& callback : now)
        if (callback) callback();
}

void AttachFrameClient(Engine& engine, std::weak_ptr<FrameClient> client) {
    // Done before the system is added, so OnAttached precedes the client's first frame call.
    if (std::shared_ptr<FrameClient> c = client.lock()) c->OnAttached(engine);
    engine.AddSystem(std::make_unique<FrameClientSystem>(engine, std::move(client)));
}

}  // namespace eng::local
