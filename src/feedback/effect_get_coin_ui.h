// Coin-fly effect on the UI: playing shows the coin container for the length of one flight
// (the outward and the return legs, in scaled game time), hides it and then runs the
// completion action. Playing again, or stopping, cuts a running flight short.
#pragma once

#include <functional>

#include "platform/engine.h"

namespace tarvex {

class EffectGetCoinUI : public eng::Component {
  public:
    eng::Ref<eng::Transform> trfCoinContainer;  // hidden while idle
    eng::Ref<eng::Transform> startObj;          // set by the effects pool before each play
    eng::Ref<eng::Transform> endObj;
    float timeAniExpand = 0.8f;  // seconds of the outward leg
    float timeAniBack = 1.2f;    // seconds of the leg to the end point

    static void Describe(eng::TypeBuilder<EffectGetCoinUI>& t);

    void PlayEffect(std::function<void()> OnComplete);
    void StopEffect();
    bool isPlaying() const { return playing_.IsRunning(); }

  private:
    eng::Routine IEPlay(std::function<void()> OnComplete);
    eng::RoutineHandle playing_;
};

}  // namespace tarvex
