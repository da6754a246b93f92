/*
 * Keeps the coin balance in the registered manager and in the stored settings together. The static
 * calls work without a manager too, going straight to the store, and both public changes pass
 * their checks before SetTotalCoin writes.
 */
#include "economy/coin_manager.h"

#include <climits>
#include <cstdint>
#include <string>

#include "economy/key_game.h"

namespace tarvex {

namespace {

// The registered manager when it is alive and not on its way out.
CoinManager* LiveInstance() {
    CoinManager* c = CoinManager::Instance.Get();
    // A manager awaiting destruction counts as none, so a new one waking up meanwhile can register
    // itself.
    return c && !c->IsDestroyPending() ? c : nullptr;
}

}  // namespace

void CoinManager::Awake() {
    CoinManager* live = LiveInstance();
    if (!live) {
        Instance = this;
        totalCoin = eng::StoredSettings::GetInt(KeyGame::TOTAL_COIN_KEY, 0);
    } else if (live != this) {
        eng::Destroy(gameObject());
    }
    eng::DontDestroyOnLoad(gameObject());
}

int CoinManager::TotalCoin() {
    if (CoinManager* c = Instance.Get()) return c->totalCoin;
    return eng::StoredSettings::GetInt(KeyGame::TOTAL_COIN_KEY, 0);
}

void CoinManager::SetTotalCoin(int value) {
    if (CoinManager* c = Instance.Get()) c->totalCoin = value;
    eng::StoredSettings::SetInt(KeyGame::TOTAL_COIN_KEY, value);
}

void CoinManager::PlusTotalCoin(int amount) {
    if (amount < 0) {
        eng::Debug::LogWarning("CoinManager: PlusTotalCoin(" + std::to_string(amount) +
                               ") refused; only SubtractTotalCoin lowers the balance");
        return;
    }
    // Added in 64 bits, because 2147483647 + 1 would overflow an int; the sum is capped instead.
    const int64_t sum = static_cast<int64_t>(TotalCoin()) + amount;
    SetTotalCoin(sum > INT_MAX ? INT_MAX : static_cast<int>(sum));
}

bool CoinManager::SubtractTotalCoin(int amount) {
    if (amount < 0) {
        eng::Debug::LogWarning("CoinManager: SubtractTotalCoin(" + std::to_string(amount) +
                               ") refused; a price cannot be negative");
        return false;
    }
    const int balance = TotalCoin();
    // A balance of 50 pays a price of 50 and leaves 0.
    if (balance < amount) return false;
    SetTotalCoin(balance - amount);
    return true;
}

}  // namespace tarvex
