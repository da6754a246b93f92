// Rating prompt. Not wired in yet: no instance exists, so callers skip the check.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class RateMeDialog : public eng::Component {
public:
    static inline RateMeDialog* Instance = nullptr;
    void CheckShowRateDialog(bool /*isWin*/, int /*maxGameWillShow*/, float /*showDelay*/) {}
    void RateMeInStore() {}
};

}  // namespace tarvex
