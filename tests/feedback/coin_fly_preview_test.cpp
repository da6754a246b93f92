// The coin-fly preview's content: the effects pool plays a UI effect and the world effect
// plays alongside it, round after round, the spread mode alternating, and every UI landing
// adds to the counter.
#include "feedback/coin_fly_preview.h"

#include "feedback/effect_get_coin.h"
#include "feedback/effect_get_coin_ui.h"
#include "feedback/effect_manager.h"
#include "support/game_fixture.h"

using tarvex::CoinFlyPreview;
using tarvex::EffectGetCoin;
using tarvex::EffectGetCoinUI;

namespace {

// Each test starts from the preview's own content. The two counters use activeInHierarchy, so a
// coin counts only while its parents are active too.
class CoinFlyPreviewTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        root = eng::Instantiate(eng::Template::Load("CoinFlyPreview"));
        preview = root->GetComponent<CoinFlyPreview>();
    }
    int UICoinsShown() const {
        int n = 0;
        // Adds up the coins of every pooled effect, so one left over from an earlier round would
        // show in the total.
        for (const auto& fx : preview->effectManager->listEffectGetCoin)
            for (const auto& coin : fx->listCoinElement) n += coin->activeInHierarchy() ? 1 : 0;
        return n;
    }
    int WorldCoinsShown() const {
        int n = 0;
        for (const auto& coin : preview->effectWorld->listObjImage) n += coin->activeInHierarchy() ? 1 : 0;
        return n;
    }
    eng::GameObject* root = nullptr;
    CoinFlyPreview* preview = nullptr;
};

}  // namespace

TEST_F(CoinFlyPreviewTest, PlaysBothVariantsEveryRoundAndAlternatesTheSpreadMode) {
    // The null and size checks are ASSERTs because the lines below dereference these pointers and
    // index the list.
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->effectManager);
    ASSERT_EQ(preview->effectManager->listEffectGetCoin.size(), 2u);
    ASSERT_TRUE(preview->effectWorld);
    for (const auto& fx : preview->effectManager->listEffectGetCoin) EXPECT_EQ(fx->listCoinElement.size(), 10u);
    EXPECT_EQ(preview->effectWorld->listObjImage.size(), 10u);

    // One second into round one, both flights are still under way, so all their coins are visible.
    harness->RunSeconds(preview->timeFirstRound + 1.0);
    EXPECT_EQ(preview->round, 1);
    EXPECT_EQ(UICoinsShown(), 10);
    EXPECT_EQ(WorldCoinsShown(), 10);
    EXPECT_EQ(preview->effectManager->listEffectGetCoin[0]->typeEffectGetCoin,
              EffectGetCoinUI::Type_Effect_Get_Coin::STATIC_EXPAND_POSITION);
    // Now 2.6 s after the first round began, when both flights must be over and the next not yet
    // begun.
    harness->RunSeconds(1.6);
    EXPECT_EQ(preview->totalCoin, 10) << "the first UI flight has completed";
    EXPECT_EQ(preview->txtCoin->text(), "10");
    EXPECT_EQ(UICoinsShown(), 0);
    EXPECT_EQ(WorldCoinsShown(), 0);

    harness->RunSeconds(1.0);  // the second round, from the pool's second effect
    EXPECT_EQ(preview->round, 2);
    // After two plays this equals the size of the pool, so it is not the index of the effect in
    // flight.
    EXPECT_EQ(preview->effectManager->currentEffectGetCoin, 2);
    EXPECT_EQ(preview->effectWorld->typeEffectGetCoin, EffectGetCoin::Type_Effect_Get_Coin::DYNAMIC_EXPAND_POSITION);
    // Only the mode's name is searched for, so the rest of the label may change freely.
    EXPECT_NE(preview->txtModeUI->text().find("DYNAMIC_EXPAND_POSITION"), std::string::npos);
    EXPECT_EQ(UICoinsShown(), 10);
    // 5.6 s after round one began, the second UI flight has been counted as well.
    harness->RunSeconds(2.0);
    EXPECT_EQ(preview->totalCoin, 20);
}
