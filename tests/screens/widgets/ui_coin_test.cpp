// The coin label: the balance in plain decimal digits, shown on its first frame.
#include "screens/widgets/ui_coin.h"

#include "economy/coin_manager.h"
#include "economy/key_game.h"
#include "support/ui_fixture.h"

using namespace ui_testing;
using tarvex::UICoin;

namespace {

// Builds a label beside a coin manager with a stored balance and checks the text before the first
// frame, after it and after each UpdateTotalCoin() call.
class UICoinTest : public UITest {};

}  // namespace

TEST_F(UICoinTest, TheLabelShowsTheBalanceInPlainDigitsFromItsFirstFrame) {
    eng::StoredSettings::SetInt(tarvex::KeyGame::TOTAL_COIN_KEY, 1234567);
    eng::GameObject::Create("CoinManager")->AddComponent<tarvex::CoinManager>();
    eng::GameObject* canvas = MakeCanvas();
    eng::GameObject* go = eng::CreateUIObject("txtTotalCoin", canvas->transform());
    auto* label = go->AddComponent<eng::Text>();
    label->SetText("0");
    auto* coin = go->AddComponent<UICoin>();
    coin->txtTotalCoin = label;
    EXPECT_EQ(label->text(), "0");
    Step();
    EXPECT_EQ(label->text(), "1234567") << "no separators";

    tarvex::CoinManager::PlusTotalCoin(100);
    // Without an argument the label takes the current balance, 1234567 + 100 = 1234667; the later
    // call with 0 shows that number instead, though no coins were spent.
    coin->UpdateTotalCoin();
    EXPECT_EQ(label->text(), "1234667");
    coin->UpdateTotalCoin(0);
    EXPECT_EQ(label->text(), "0");
}
