// Rating prompt. The first dialog created becomes Instance (a weak handle: absent once it
// goes); callers skip its calls while there is no Instance. This dialog's two calls open
// nothing; they are virtual so that a prompt that does open one (or a test's stand-in) can
// take its place.
#pragma once

#include "platform/engine.h"
#include "services/tracker/general_game_event_tracker.h"

namespace tarvex {

class RateMeDialog : public eng::Component {
  public:
    static inline eng::Ref<RateMeDialog> Instance;

    void Awake() override {
        if (!Instance) Instance = this;
    }

    // Asked after a finished level: may show the rating prompt `showDelay` seconds later.
    virtual void CheckShowRateDialog(bool /*isWin*/, int /*maxGameWillShow*/, float /*showDelay*/) {}
    // Raises "rate_me_click", then opens the game's page in the platform store.
    virtual void RateMeInStore() { VantroEventTracker::GeneralGameEventTracker::LogRateMeClick(); }
};

}  // namespace tarvex
