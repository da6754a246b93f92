/*
 * Writes a coin total, read from CoinManager or given by the caller, into the label if one is
 * assigned.
 */
#include "screens/widgets/ui_coin.h"

#include "economy/coin_manager.h"

namespace tarvex {

void UICoin::UpdateTotalCoin() { UpdateTotalCoin(static_cast<int>(CoinManager::TotalCoin())); }

void UICoin::UpdateTotalCoin(int totalCoin) {
    if (txtTotalCoin) txtTotalCoin->SetText(std::to_string(totalCoin));
}

}  // namespace tarvex
