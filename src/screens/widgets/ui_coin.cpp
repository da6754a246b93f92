#include "screens/widgets/ui_coin.h"

#include <algorithm>

#include "economy/coin_manager.h"

namespace tarvex {

void UICoin::UpdateTotalCoin() { UpdateTotalCoin(static_cast<int>(CoinManager::TotalCoin())); }

void UICoin::UpdateTotalCoin(int totalCoin) {
    if (!txtTotalCoin) return;
    txtTotalCoin->SetText(std::to_string(totalCoin));
    FitPill();
}

void UICoin::FitPill() {
    // The pill has one anchor point (its width is its size) and the label stretches with it:
    // what the pill has beside the label (the coin, the padding) stays as authored.
    auto* pill = GetComponent<eng::RectTransform>();
    eng::RectTransform* box = txtTotalCoin->rectTransform();
    if (!pill || !box) return;
    if (authoredWidth_ < 0.0f) authoredWidth_ = pill->sizeDelta().x;
    const float beside = pill->rect().width - box->rect().width;
    const float width = std::max(authoredWidth_, txtTotalCoin->preferredWidth() + beside + padding);
    if (width != pill->sizeDelta().x) pill->SetSizeDelta({width, pill->sizeDelta().y});
}

}  // namespace tarvex
