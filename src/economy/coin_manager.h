// CoinManager: the single owner of the coin balance, kept alive across scene loads. The
// balance is written through to "TOTAL_COIN_KEY" on every change, so the stored value and
// the one in memory never differ once a change returns.
//
// Depends on eng (component, store) and KeyGame.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class CoinManager : public eng::Component {
  public:
    // The live coin manager, or none (reads as none once its object has been destroyed).
    static inline eng::Ref<CoinManager> Instance;

    int totalCoin = 0;  // coins, the balance in memory

    // The balance: the live Instance's, or the stored value when there is none.
    static int TotalCoin();
    // Adds coins. A negative amount is refused (only SubtractTotalCoin lowers the balance,
    // and it checks the balance first); the sum stops at the largest 32-bit value.
    static void PlusTotalCoin(int amount);
    // Takes coins when the balance is at least `amount` (an equal balance is enough) and
    // returns true; otherwise, or for a negative amount, changes nothing and returns false.
    static bool SubtractTotalCoin(int amount);

    // The first coin manager becomes Instance and loads the stored balance; a later one
    // destroys its own object. Both are marked to survive scene loads.
    void Awake() override;

  private:
    static void SetTotalCoin(int value);
};

}  // namespace tarvex
