// The coin balance label: plain decimal digits.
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
};

}  // namespace tarvex
