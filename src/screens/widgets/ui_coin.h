// The coin balance label: plain decimal digits, on a pill that grows to hold the number (from
// its authored width, towards the side away from its pivot) so that no count breaks a line or
// runs out of it.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class UICoin : public eng::Component {
  public:
    eng::Ref<eng::Text> txtTotalCoin;
    static void Describe(eng::TypeBuilder<UICoin>& t) { t.Field("txtTotalCoin", &UICoin::txtTotalCoin); }
    void Start() override { UpdateTotalCoin(); }
    void UpdateTotalCoin();
    void UpdateTotalCoin(int totalCoin);

  private:
    static constexpr float padding = 24.0f;  // canvas units kept free beside the widest number
    void FitPill();
    float authoredWidth_ = -1.0f;  // canvas units; the pill's own width, read at the first fit
};

}  // namespace tarvex
