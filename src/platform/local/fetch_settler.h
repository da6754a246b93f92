// FetchSettler: for runs on the virtual clock (headless). At the start of every frame it waits
// until a remote-configuration fetch from a file has finished on the service's worker, so its
// completion is delivered in that frame and every run sees the document at the same frame.
// Fetches over http keep their real time and timeouts. It waits at the frame boundary, where
// the main thread holds nothing the worker's completion needs.
#pragma once

#include <memory>

#include "platform/local/frame_client.h"

namespace eng::local {

class LocalAnalytics;

class FetchSettler : public FrameClient {
  public:
    explicit FetchSettler(std::weak_ptr<LocalAnalytics> analytics) : analytics_(std::move(analytics)) {}
    void OnFrameBegin(Engine& engine) override;

    static constexpr double kLongestWait = 10.0;  // seconds of real time one frame may wait

  private:
    std::weak_ptr<LocalAnalytics> analytics_;
};

}  // namespace eng::local
