// Store-review service: the platform's own rating prompt, as the game's face of it.
//
//   eng::StoreReview().RequestReview();   // may show the platform's prompt; nothing comes back
//
// Whether the prompt appears, and what the player answers, belong to the platform: the game
// learns nothing of it. Main thread only.
//
// The host installs the service (SetStoreReview); the embedded default is platform/local's
// LocalStoreReview (a sheet drawn over the game that records the answer in the data folder).
// With none installed, requests go nowhere.
#pragma once

#include <memory>

namespace eng {

class StoreReviewService {
  public:
    virtual ~StoreReviewService() = default;
    // Asks for the platform's rating prompt; returns at once.
    virtual void RequestReview() = 0;
};

// The installed service.
StoreReviewService& StoreReview();
// For the host (app, tests): installs `service` (none: back to one that shows nothing).
void SetStoreReview(std::shared_ptr<StoreReviewService> service);

}  // namespace eng
