// The coin-fly pool hands its effects out in strict rotation, busy or not, and stops them all.
#include "feedback/effect_get_coin_ui.h"
#include "feedback/effect_manager.h"
#include "support/engine_fixture.h"

using namespace testing_support;
using tarvex::EffectGetCoinUI;
using tarvex::EffectManager;

namespace {

class CoinPoolTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        content.Write("templates/Coin.json", R"({"name": "Coin"})");
        effects = eng::GameObject::Create("EffectManager")->AddComponent<EffectManager>();
        for (int i = 0; i < 3; ++i) {
            // Made inactive so that the fields are set before the effect's creation hook runs.
            eng::GameObject* go = eng::GameObject::Create("Coins" + std::to_string(i));
            go->SetActive(false);
            auto* fx = go->AddComponent<EffectGetCoinUI>();
            eng::GameObject* box = eng::GameObject::Create("Container");
            box->transform()->SetParent(go->transform());
            fx->trfCoinContainer = box->transform();
            fx->coinTemplate = eng::Template::Load("Coin");
            fx->typeEffectGetCoin = EffectGetCoinUI::Type_Effect_Get_Coin::DYNAMIC_EXPAND_POSITION;
            fx->amountCoinElement = 2;
            go->SetActive(true);
            pool.push_back(fx);
            effects->listEffectGetCoin.push_back(fx);
        }
        start = eng::GameObject::Create("Start")->transform();
        Step();
    }
    EffectManager* effects = nullptr;
    std::vector<EffectGetCoinUI*> pool;
    eng::Transform* start = nullptr;
};

}  // namespace

TEST_F(CoinPoolTest, TheFourthRequestReusesTheFirstEffectEvenWhileItFlies) {
    std::vector<int> done;
    for (int i = 0; i < 4; ++i) effects->PlayEffectGetCoin(start, [&done, i] { done.push_back(i); });
    EXPECT_EQ(effects->currentEffectGetCoin, 4);
    for (auto* fx : pool) EXPECT_EQ(fx->startObj.Get(), start);
    // The fourth request restarted the first effect, which first ran its pending action.
    EXPECT_EQ(done, (std::vector<int>{0}));
    harness->RunSeconds(2.0 + 0.05);
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3}));
    harness->RunSeconds(0.1);  // the second coin lands one stagger after the completion
    for (auto* fx : pool) EXPECT_FALSE(fx->trfCoinContainer->gameObject()->activeSelf());
}

TEST_F(CoinPoolTest, PlayingByIndexLeavesTheRotationAloneAndStopAllEndsEveryFlight) {
    int completed = 0;
    effects->PlayEffectGetCoin(2, [&] { ++completed; });
    EXPECT_EQ(effects->currentEffectGetCoin, 0);
    EXPECT_TRUE(pool[2]->isPlaying());
    EXPECT_TRUE(pool[2]->trfCoinContainer->gameObject()->activeSelf());
    effects->PlayEffectGetCoin(start, [&] { ++completed; });
    EXPECT_TRUE(pool[0]->isPlaying());
    effects->StopAllFXGetCoin();
    harness->RunSeconds(3.0);
    EXPECT_EQ(completed, 0);
    for (auto* fx : pool) {
        EXPECT_FALSE(fx->isPlaying());
        for (const auto& coin : fx->listCoinElement) EXPECT_FALSE(coin->activeSelf());
    }
}
