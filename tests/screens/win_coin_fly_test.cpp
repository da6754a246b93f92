// The win's coin-fly: with the count-up a burst of coins leaves the reward's coin and lands
// in the balance pill as the count reaches +100; it is looks only.
#include "feedback/effect_get_coin_ui.h"
#include "feedback/effect_manager.h"
#include "screens/screen_fixture.h"

using namespace screens_testing;
using namespace tarvex;

namespace {

constexpr const char* kFly = "Canvas/UIEndGame/goWin/CoinFly";
constexpr const char* kRewardCoin = "Canvas/UIEndGame/goWin/Reward/Coin";
constexpr const char* kPillIcon = "Canvas/UIEndGame/goWin/Balance/Icon";

glm::vec2 ScreenPoint(const char* path) {
    return eng::GameObject::Find(path)->GetComponent<eng::RectTransform>()->screenPosition();
}

class WinCoinFlyTest : public ScreenTest {};

}  // namespace

TEST_F(WinCoinFlyTest, CoinsLeaveTheRewardWithTheCountUpAndLandInTheBalancePillAsItEnds) {
    BootToLobby(1, 250);
    PlayFromLobby();
    Win();
    const double setUp = TimeWhen([&] { return Shown(endGame()); }, 5.0);
    ASSERT_GT(setUp, 0.0);
    ASSERT_NE(gm()->effectManager, nullptr);
    ASSERT_FALSE(gm()->effectManager->listEffectGetCoin.empty());
    EffectGetCoinUI* fx = gm()->effectManager->listEffectGetCoin[0].Get();
    ASSERT_NE(fx, nullptr);
    ASSERT_FALSE(fx->listCoinElement.empty());
    EXPECT_FALSE(Shown(kFly)) << "no coins before the count-up";

    const double started = TimeWhen([&] { return Shown(kFly); }, 2.0);
    ASSERT_GT(started, 0.0) << "the win plays no coin-fly";
    EXPECT_NEAR(started - setUp, 0.55, kFrame / 2) << "the coins start with the count-up";
    // Every coin shown starts round the reward's coin, within the spread.
    const glm::vec2 from = ScreenPoint(kRewardCoin);
    for (const auto& coin : fx->listCoinElement) {
        if (!coin->activeSelf()) continue;
        EXPECT_LT(glm::length(glm::vec2(coin->transform()->position()) - from), 1.5f * fx->maxDistanceExpand + 1.0f);
    }

    // Each coin ends its flight on the balance pill's icon and is hidden there.
    double ended = -1.0;
    while (Now() < setUp + 3.0) {
        Step();
        if (ended < 0.0 && !Shown(kFly)) ended = Now();
    }
    const glm::vec2 to = ScreenPoint(kPillIcon);
    for (size_t i = 0; i < fx->listCoinElement.size(); ++i) {
        EXPECT_FALSE(fx->listCoinElement[i]->activeSelf()) << "coin " << i;
        EXPECT_LT(glm::length(glm::vec2(fx->listCoinElement[i]->transform()->position()) - to), 1.0f) << "coin " << i;
    }
    ASSERT_GT(ended, 0.0) << "the coins never landed";
    // The count-up takes 1.2 s from 0.55 s: the last coin lands with it.
    EXPECT_NEAR(ended - setUp, 0.55 + 1.2, 2 * kFrame);
    EXPECT_EQ(TextOf("Canvas/UIEndGame/goWin/Reward/txtCoinReward"), "+100");
    EXPECT_EQ(CoinManager::TotalCoin(), 350) << "the coins pay nothing of their own";
}
