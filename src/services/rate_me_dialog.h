// Rating prompt. The prompt itself is not wired in yet: the first dialog created becomes
// Instance (cleared again when it goes), and its two calls open nothing. Callers skip
// them while there is no Instance. The calls are virtual so that another prompt (or a
// stand-in) can take the place of this one.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class RateMeDialog : public eng::Component {
public:
    static inline RateMeDialog* Instance = nullptr;

    void Awake() override {
        if (!Instance) Instance = this;
    }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    // Asked after a finished level: may show the rating prompt `showDelay` seconds later.
    virtual void CheckShowRateDialog(bool /*isWin*/, int /*maxGameWillShow*/, float /*showDelay*/) {}
    // Opens the game's page in the platform store.
    virtual void RateMeInStore() {}
};

}  // namespace tarvex
