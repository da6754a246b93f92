// Rating prompt. The prompt itself is not wired in yet: the first dialog created becomes
// Instance (a weak handle: absent once it goes), and its two calls open nothing. Callers skip
// them while there is no Instance. The calls are virtual so that another prompt (or a
// stand-in) can take the place of this one.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class RateMeDialog : public eng::Component {
public:
    static inline eng::Ref<RateMeDialog> Instance;

    void Awake() override {
        if (!Instance) Instance = this;
    }

    // Asked after a finished level: may show the rating prompt `showDelay` seconds later.
    virtual void CheckShowRateDialog(bool /*isWin*/, int /*maxGameWillShow*/, float /*showDelay*/) {}
    // Opens the game's page in the platform store.
    virtual void RateMeInStore() {}
};

}  // namespace tarvex
