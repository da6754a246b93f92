// FetchSettler: for runs on the virtual clock (headless). At the start of every frame it waits
// until a remote-configuration fetch from a file has finished on the service's worker, so its
// completion is delivered in that frame and every run sees the document at the same frame.
// Fetches over http keep their real time and timeouts. It waits at the frame boundary, where
// the main thread holds nothing the worker's completion needs. A system of the engine that
// owns the service (Engine::AddSystem), so the service is there whenever it is called.
#pragma once

#include "platform/engine/engine_system.h"

namespace eng::local {

class LocalAnalytics;

class FetchSettler final : public EngineSystem {
  public:
    explicit FetchSettler(LocalAnalytics& analytics) : analytics_(analytics) {}
    void OnFrameBegin() override;

    static constexpr double kLongestWait = 10.0;  // seconds of real time one frame may wait

  private:
    LocalAnalytics& analytics_;
};

}  // namespace eng::local
