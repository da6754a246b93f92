// Store-review service: the platform's own rating prompt, as the game's face of it.
//
//   eng::StoreReview().RequestReview();   // may show the platform's prompt; nothing comes back
//
// Whether the prompt appears, and what the player answers, belong to the platform: the game
// learns nothing of it. Main thread only.
//
// The service is the engine's (its service set, filled by the host); the embedded default is
// platform/local's LocalStoreReview (a sheet drawn over the game that records the answer in
// the data folder). With none installed, requests go nowhere.
#pragma once

#include <memory>

namespace eng {

class StoreReviewService {
  public:
    virtual ~StoreReviewService() = default;
    // Asks for the platform's rating prompt; returns at once.
    virtual void RequestReview() = 0;
};

// The current engine's service.
StoreReviewService& StoreReview();

}  // namespace eng
