// The skin store through the real game scene: the grid built from the catalogue and the
// stored state, taps that wear or only preview a skin, the two unlock buttons, scrolling.
#include "screens/screen_fixture.h"
#include "screens/store_cell_view_element.h"
#include "screens/store_cell_view_group.h"
#include "screens/store_scroll_controller.h"
#include "screens/widgets/ui_coin.h"

using namespace screens_testing;
using namespace tarvex;

namespace {

// Looks at the runner in every frame of the game scene, after the updates and before drawing.
class RunnerLookWatch : public eng::Component {
  public:
    std::vector<eng::MeshPtr> meshes;  // the runner's mesh, one a frame
    // Frames in which the scene has no player, or the player has no renderer yet, add nothing, so
    // an index into meshes counts sampled frames, not frames since the start.
    void LateUpdate() override {
        auto* player = eng::GameObject::FindObjectOfType<Player>();
        if (player && player->skinnedMeshRenderer) meshes.push_back(player->skinnedMeshRenderer->sharedMesh);
    }
};

}  // namespace

// Fixture for the store tests. A test writes any stored state first, boots to the lobby, then
// opens the store and taps items. The helpers look the grid and its cells up again on each call,
// because a cell view belongs to a row that scrolling can take out of view.
class SkinStoreTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine().log().Subscribe([this](eng::LogLevel, const std::string& t) {
            // rfind with start position 0 can only match at the beginning, so this is a
            // starts-with test. The whole line is kept because a test searches it for where the
            // request came from.
            if (t.rfind("vanlog: rewarded", 0) == 0) rewarded.push_back(t);
        });
    }
    // Lobby -> store button -> the store has slid in and its grid is filled.
    void OpenStore() {
        Click(kStore);
        ASSERT_TRUE(harness->RunUntil([&] { return Shown(store()); }, 1.0)) << "the store never opened";
        // The grid is empty when the store first shows and is filled 0.1 s later. 0.7 s covers
        // that and the slide, so positions read afterwards are at rest.
        RunSeconds(0.7);
    }
    void CloseStore() {
        Click(kStoreClose);
        ASSERT_TRUE(harness->RunUntil([&] { return !Shown(store()); }, 1.5)) << "the store never closed";
    }
    eng::ListView* grid() { return eng::GameObject::Find(kGrid)->GetComponent<eng::ListView>(); }
    StoreScrollController* controller() { return store()->storeScrollController.Get(); }
    // The view of catalogue entry i (two a row), or null when its row is not in view.
    StoreCellViewElement* Item(int i) {
        // Entry 5 is row 2, slot 1. A row out of view gives null, but an empty right slot in a
        // visible row still returns its view, with its container inactive.
        auto* row = dynamic_cast<StoreCellViewGroup*>(grid()->RowViewFor(i / 2));
        return row ? row->cellViews.at(static_cast<size_t>(i % 2)).Get() : nullptr;
    }
    // The player's tap on an item, and the button's 0.1 s until its listener runs.
    void TapItem(int i) {
        StoreCellViewElement* item = Item(i);
        // A fatal assertion leaves only this helper, so the calling test runs on after the
        // failure. Scroll the row into view before tapping.
        ASSERT_NE(item, nullptr) << "item " << i << " is not in view";
        QueueMouseTap(item->imgBgItem->GetComponent<eng::RectTransform>()->screenRect().center());
        Step(2);
        RunSeconds(0.15);
    }
    // Selection and wearing are read from separate signs, the outline's colour and the mark's
    // active flag, so a previewed skin can be selected without being worn.
    static bool Selected(StoreCellViewElement* item) { return item->imgOutLine->color() == item->colorOutLineSelected; }
    static bool WornMark(StoreCellViewElement* item) { return item->goMarkUsed->activeSelf(); }
    const std::vector<SkinData>& Catalogue() { return SkinManager::Instance->listSkinData; }
    eng::MeshPtr RunnerMesh() { return gm()->player->skinnedMeshRenderer->sharedMesh; }
    // The default tells a key that was never written from a stored "00": both put the default skin
    // on the runner.
    static std::string StoredWorn() { return eng::StoredSettings::GetString(KeyGame::USE_SKIN_ID_KEY, "<absent>"); }
    static std::string ToastShown() {
        ToastUIScript* t = ToastUIScript::Instance.Get();
        // A hidden toast may still hold its last text, so the text counts only while the holder is
        // active.
        return t && t->goHolder->activeSelf() ? t->txtContent->text() : "";
    }
    // Writes the setting directly, with no purchase, no coins spent and no change to the worn
    // skin.
    static void StoreUnlocked(const std::string& id) { eng::StoredSettings::SetInt(SkinManager::UnlockKey(id), 1); }
    int UnlockedCount() {
        int n = 0;
        // The default skin counts as unlocked, so a fresh game gives 1, not 0.
        for (const SkinData& d : Catalogue()) n += SkinManager::IsUnlocked(d.id) ? 1 : 0;
        return n;
    }

    // Analytics events of that name the game sent.
    long CountEvents(const std::string& name) {
        return std::count_if(analytics().events.begin(), analytics().events.end(),
                             [&](const auto& e) { return e.name == name; });
    }
    std::vector<std::string> rewarded;  // rewarded requests the facade logged
};

TEST_F(SkinStoreTest, TheGridHoldsTheWholeCatalogueTwoARowWithTheWornSkinSelected) {
    BootToLobby();
    OpenStore();
    const int n = static_cast<int>(Catalogue().size());
    // Adding one before halving rounds up, so an odd catalogue gets a row for its last skin: 5
    // entries make 3 rows, 600 units high at 200 a row.
    EXPECT_EQ(grid()->rowCount(), (n + 1) / 2);
    EXPECT_FLOAT_EQ(grid()->contentHeight(), 200.0f * static_cast<float>((n + 1) / 2));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        StoreCellViewElement* item = Item(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->data->itemData.id, Catalogue()[static_cast<size_t>(i)].id);
        EXPECT_EQ(item->imgItem->sprite(), Catalogue()[static_cast<size_t>(i)].imagePreview);
        EXPECT_EQ(item->txtName->text(), Catalogue()[static_cast<size_t>(i)].name);
        // Nothing is stored yet, so the first entry is both selected and worn by default, and the
        // other three are locked.
        EXPECT_EQ(Selected(item), i == 0);
        EXPECT_EQ(WornMark(item), i == 0);
        EXPECT_EQ(item->goMarkLocked->activeSelf(), i != 0);
        EXPECT_EQ(item->imgBgItem->color(), i == 0 ? item->colorUsed : item->colorLock);
    }
}

TEST_F(SkinStoreTest, TheRunnerWearsTheStoredSkinFromItsFirstFrame) {
    eng::StoredSettings::SetInt(SkinManager::UnlockKey("05"), 1);
    eng::StoredSettings::SetString(KeyGame::USE_SKIN_ID_KEY, "05");
    eng::GameObject* go = eng::GameObject::Create("RunnerLookWatch");
    // The watcher is created before the game scene loads. Without this call the load would destroy
    // it and the first frames would go unseen.
    eng::DontDestroyOnLoad(go);
    auto* watch = go->AddComponent<RunnerLookWatch>();
    BootToLobby();
    RunSeconds(0.5);
    // Keeps the loop below from passing on an empty or very short list of samples.
    ASSERT_GT(watch->meshes.size(), 30u);
    const eng::MeshPtr worn = SkinManager::Instance->GetPlayerSkin("05").mesh;
    // Checking each sample catches a skin applied late: the default mesh in frame 0 alone would
    // fail here.
    for (size_t i = 0; i < watch->meshes.size(); ++i) EXPECT_EQ(watch->meshes[i], worn) << "frame " << i;
    const std::vector<eng::MaterialPtr>& materials = gm()->player->skinnedMeshRenderer->sharedMaterials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0], SkinManager::Instance->GetPlayerSkin("05").mat1);
}

TEST_F(SkinStoreTest, AFiveSkinCatalogueGivesThreeRowsAndHidesTheRightSlotOfTheLast) {
    BootToLobby();
    // Shortened before the store opens, because the rows are built from this list when the grid
    // fills. Five skins give the pairs (0,1), (2,3) and (4, none).
    SkinManager::Instance->listSkinData.resize(5);
    OpenStore();
    ASSERT_EQ(controller()->_data.size(), 3u);
    EXPECT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(controller()->_data[2].cellDatas[1], nullptr);
    // Six slots for five skins: slot 5 must still have a view, since its row is visible, but show
    // nothing.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Item(i), nullptr);
        EXPECT_EQ(Item(i)->goContainer->activeSelf(), i < 5);
        EXPECT_EQ(Shown(Item(i)->imgBgItem.Get()), i < 5);
    }
}

TEST_F(SkinStoreTest, ShowingTheStoreLogsTheShopAtOnceAndFillsTheGridATenthOfASecondLater) {
    BootToLobby();
    Click(kStore);
    const double shown = TimeWhen([&] { return Shown(store()); }, 1.0);
    ASSERT_GT(shown, 0.0);
    // Checked before any further frame runs, so the event cannot be waiting for the grid to fill.
    EXPECT_EQ(CountEvents("shop_open"), 1);
    const double filled = TimeWhen([&] { return grid()->rowCount() > 0; }, 1.0);
    // A tolerance of half a frame allows no slip: filling one frame early or late fails.
    EXPECT_NEAR(filled - shown, 0.1, kFrame / 2);
}

struct CoinCase {
    const char* name;
    int coins;
    bool bought;
};

class SkinStoreCoinTest : public SkinStoreTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(SkinStoreCoinTest, TheCoinButtonUnlocksForAThousandAndIsDimmedButTappableBelow) {
    const CoinCase c = GetParam();
    BootToLobby(0, c.coins);
    OpenStore();
    ASSERT_TRUE(Shown(kBuyCoin));
    // Dimming is only a look. The click below goes to the same button in the 0.5 case too, and
    // must reach its listener to raise the toast.
    EXPECT_FLOAT_EQ(store()->cgBtnUnlockBuyCoin->alpha(), c.coins < 1000 ? 0.5f : 1.0f);
    const int unlockedBefore = UnlockedCount();
    Click(kBuyCoin);
    RunSeconds(0.2);
    // 2500 leaves 1500 and 1000 leaves 0, while 999 stays 999.
    const int left = c.bought ? c.coins - 1000 : c.coins;
    EXPECT_EQ(CoinManager::TotalCoin(), left);
    // The default of -1 keeps an absent key from passing as a balance of 0.
    EXPECT_EQ(eng::StoredSettings::GetInt(KeyGame::TOTAL_COIN_KEY, -1), left);
    EXPECT_EQ(TextOf("Canvas/UIStoreDialog/groupHolder/Coin/txtTotalCoin"), std::to_string(left));
    EXPECT_EQ(TextOf("Canvas/UILobby/groupHolder/Coin/txtTotalCoin"), std::to_string(left));
    EXPECT_EQ(Shown(randomSkinDialog()), c.bought);
    EXPECT_EQ(UnlockedCount(), unlockedBefore + (c.bought ? 1 : 0));
    EXPECT_EQ(ToastShown(), c.bought ? "" : "Not enough coin!");
    // The skin is drawn at random, so the expected id is taken from the dialog. A bought skin is
    // worn at once, without a tap on it.
    EXPECT_EQ(StoredWorn(), c.bought ? randomSkinDialog()->randSkin.id : "<absent>");
    // A refused purchase still counts as a click; only the success event depends on the balance.
    EXPECT_EQ(CountEvents("shop_click_buy_item"), 1);
    EXPECT_EQ(CountEvents("shop_buy_success"), c.bought ? 1 : 0);
}

// 1000 and 999 sit on either side of the price, so a comparison that is off by one fails one of
// them.
INSTANTIATE_TEST_SUITE_P(Balance, SkinStoreCoinTest,
                         ::testing::Values(CoinCase{"Exactly1000", 1000, true}, CoinCase{"Only999", 999, false},
                                           CoinCase{"None", 0, false}, CoinCase{"Plenty", 2500, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SkinStoreTest, TappingALockedSkinShowsItOnTheRunnerButWearsNothing) {
    BootToLobby();
    OpenStore();
    ASSERT_EQ(RunnerMesh(), Catalogue()[0].skin.mesh);
    TapItem(1);
    EXPECT_TRUE(Selected(Item(1)));
    EXPECT_FALSE(Selected(Item(0)));
    EXPECT_TRUE(WornMark(Item(0))) << "the worn mark stays";
    EXPECT_FALSE(WornMark(Item(1)));
    EXPECT_EQ(StoredWorn(), "<absent>");
    // The manager's own idea of the worn skin must not move either, as the runner is dressed from
    // it again when the store closes.
    EXPECT_EQ(SkinManager::Instance->skinID, "00");
    EXPECT_EQ(RunnerMesh(), Catalogue()[1].skin.mesh);
    EXPECT_EQ(gm()->player->skinnedMeshRenderer->sharedMaterials()[1], Catalogue()[1].skin.mat2);
    // Another locked one: the outline follows, the worn mark still does not.
    TapItem(2);
    EXPECT_TRUE(Selected(Item(2)));
    EXPECT_FALSE(Selected(Item(1)));
    EXPECT_EQ(RunnerMesh(), Catalogue()[2].skin.mesh);
    // The preview never outlives the store.
    CloseStore();
    EXPECT_EQ(RunnerMesh(), Catalogue()[0].skin.mesh);
    EXPECT_EQ(StoredWorn(), "<absent>");
}

TEST_F(SkinStoreTest, TappingAnUnlockedSkinWearsItAtOnce) {
    StoreUnlocked("03");
    BootToLobby();
    OpenStore();
    TapItem(3);
    EXPECT_EQ(StoredWorn(), "03");
    EXPECT_EQ(SkinManager::Instance->skinID, "03");
    EXPECT_EQ(RunnerMesh(), Catalogue()[3].skin.mesh);
    EXPECT_TRUE(Selected(Item(3)) && WornMark(Item(3)));
    EXPECT_FALSE(Selected(Item(0)) || WornMark(Item(0)));
    EXPECT_EQ(Item(3)->imgBgItem->color(), Item(3)->colorUsed);
    // Skin 0 is no longer worn but still owned, so it takes the unlocked colour, not the locked
    // one.
    EXPECT_EQ(Item(0)->imgBgItem->color(), Item(0)->colorUnlocked);
    CloseStore();
    EXPECT_EQ(RunnerMesh(), Catalogue()[3].skin.mesh) << "worn, so it stays on";
}

TEST_F(SkinStoreTest, TappingTheSelectedItemAgainDoesNothing) {
    BootToLobby();
    OpenStore();
    TapItem(1);
    ASSERT_EQ(RunnerMesh(), Catalogue()[1].skin.mesh);
    gm()->player->ReloadPlayerSkin();  // the runner back in the worn skin behind the store's back
    TapItem(1);
    // The runner serves as the probe: had the second tap run the preview again, it would be back
    // in mesh 1.
    EXPECT_EQ(RunnerMesh(), Catalogue()[0].skin.mesh) << "the second tap changed the runner";
    EXPECT_TRUE(Selected(Item(1)));
    TapItem(0);  // the worn one, selected again: a tap on an item that is not selected
    EXPECT_TRUE(Selected(Item(0)));
    // Tapping the default skin stores its id explicitly, where the key was absent before.
    EXPECT_EQ(StoredWorn(), "00");
}

TEST_F(SkinStoreTest, ReopeningShowsTheWornSkinSelectedAndTheGridFromTheTop) {
    StoreUnlocked("02");
    BootToLobby();
    OpenStore();
    TapItem(2);  // worn
    TapItem(1);  // only previewed
    // Moves the grid off the top, so that the 0 expected after reopening has to come from a reset.
    grid()->SetScrollPosition(150.0f);
    CloseStore();
    OpenStore();
    EXPECT_FLOAT_EQ(grid()->scrollPosition(), 0.0f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Item 1 was tapped last but only previewed, so selection must return to item 2, the worn
        // one.
        EXPECT_EQ(Selected(Item(i)), i == 2);
        EXPECT_EQ(WornMark(Item(i)), i == 2);
    }
    EXPECT_EQ(RunnerMesh(), Catalogue()[2].skin.mesh);
}

TEST_F(SkinStoreTest, AStoredWornIdMissingFromTheCatalogueShowsTheFirstSkinAndStaysStored) {
    eng::StoredSettings::SetString(KeyGame::USE_SKIN_ID_KEY, "gone");
    BootToLobby();
    EXPECT_EQ(RunnerMesh(), Catalogue()[0].skin.mesh);
    OpenStore();
    // No entry has the id "gone", so none is marked, even though the runner falls back to the
    // first skin's mesh.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(WornMark(Item(i)) || Selected(Item(i))) << i;
    CloseStore();
    EXPECT_EQ(RunnerMesh(), Catalogue()[0].skin.mesh);
    EXPECT_EQ(StoredWorn(), "gone");
}

TEST_F(SkinStoreTest, TheAdButtonAsksForARewardedUnlockFromTheShopAndUnlocksNothingWithoutAnAd) {
    // 5000 coins would pay for a skin, so an unchanged balance shows that the ad button does not
    // fall back to coins.
    BootToLobby(0, 5000);
    OpenStore();
    Click(kBuyAds);
    RunSeconds(0.2);
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_NE(rewarded[0].find("(Unlock, Shop)"), std::string::npos) << rewarded[0];
    EXPECT_EQ(CountEvents("shop_click_buy_item"), 1);
    EXPECT_EQ(CountEvents("shop_buy_success"), 0);
    EXPECT_FALSE(Shown(randomSkinDialog()));
    EXPECT_EQ(UnlockedCount(), 1);
    EXPECT_EQ(CoinManager::TotalCoin(), 5000);
}

TEST_F(SkinStoreTest, OnceEverySkinIsUnlockedTheUnlockButtonsAreHidden) {
    const std::string last = "07";
    BootToLobby(0, 1000);
    // Leaving one skin locked makes the random unlock certain: it can only give "07".
    for (const SkinData& d : Catalogue())
        if (d.id != last) StoreUnlocked(d.id);
    OpenStore();
    ASSERT_TRUE(Shown(kBuyCoin) && Shown(kBuyAds));
    Click(kBuyCoin);
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(kTapToClose); }, 4.0)) << "the reveal never ended";
    EXPECT_EQ(randomSkinDialog()->randSkin.id, last);
    EXPECT_TRUE(Shown(kBuyCoin)) << "hidden only once the dialog closes";
    Click(kTapToClose);
    EXPECT_FALSE(Shown(kBuyCoin));
    EXPECT_FALSE(Shown(kBuyAds));
    const auto found =
        std::find_if(Catalogue().begin(), Catalogue().end(), [&](const SkinData& d) { return d.id == last; });
    const int lastIndex = static_cast<int>(found - Catalogue().begin());
    // The integer division gives the row, 200 units each: index 7 would be row 3, at 600. Item
    // returns null for a row out of view, so the grid must scroll first.
    grid()->SetScrollPosition(200.0f * (lastIndex / 2));
    EXPECT_TRUE(Selected(Item(lastIndex)) && WornMark(Item(lastIndex)));
    EXPECT_EQ(RunnerMesh(), Catalogue()[lastIndex].skin.mesh);
}

TEST_F(SkinStoreTest, TheGridScrollsByDraggingAndByTheMouseWheelAndADragSelectsNothing) {
    BootToLobby();
    OpenStore();
    eng::ListView* list = grid();
    const glm::vec2 at = Item(2)->imgBgItem->GetComponent<eng::RectTransform>()->screenRect().center();
    // Touches are in screen pixels but the scroll position is in canvas units: at a scale of 1.5,
    // a drag of 300 pixels scrolls 200 units.
    const float k = list->transform()->lossyScale().y;  // screen pixels per canvas unit
    engine().input().QueueTouch(0, eng::PointerEvent::Down, at);
    Step();
    for (int i = 1; i <= 6; ++i) {
        engine().input().QueueTouch(0, eng::PointerEvent::Move, at + glm::vec2(0.0f, 50.0f * i));
        Step();
    }
    engine().input().QueueTouch(0, eng::PointerEvent::Up, at + glm::vec2(0.0f, 300.0f));
    Step();
    // Longer than a button's 0.1 s delay, so a tap wrongly raised by the release would have
    // selected the item by now.
    RunSeconds(0.2);
    EXPECT_NEAR(list->scrollPosition(), 300.0f / k, 1e-2f);
    EXPECT_FALSE(Selected(Item(2))) << "a drag is no tap";
    EXPECT_EQ(RunnerMesh(), Catalogue()[0].skin.mesh);
    engine().input().QueueWheel(at, 1.0f);
    Step();
    // A positive wheel step scrolls back towards the top, by one wheelStep.
    EXPECT_NEAR(list->scrollPosition(), 300.0f / k - list->wheelStep, 1e-2f);
    // Far more than the list can scroll, to check that the position stops at the end.
    engine().input().QueueWheel(at, -50.0f);
    Step();
    EXPECT_FLOAT_EQ(list->scrollPosition(), list->maxScroll());
    // With nothing to scroll, the equality above would hold at 0 and prove nothing.
    EXPECT_GT(list->maxScroll(), 0.0f);
    // The last row is in view and filled.
    const int last = static_cast<int>(Catalogue().size()) - 1;
    ASSERT_NE(Item(last), nullptr);
    EXPECT_EQ(Item(last)->data->itemData.id, Catalogue().back().id);
}

TEST_F(SkinStoreTest, ADoubleTapOnTheCoinButtonBuysOneSkin) {
    // Enough for two skins, so a second purchase could not be refused for lack of coins: it would
    // leave 500 and three skins unlocked.
    BootToLobby(0, 2500);
    OpenStore();
    const glm::vec2 at = CentreOf(kBuyCoin);
    QueueMouseTap(at);
    Step(3);
    QueueMouseTap(at);  // before the first tap's listener has run
    Step(2);
    RunSeconds(0.3);
    EXPECT_EQ(CoinManager::TotalCoin(), 1500);
    EXPECT_EQ(UnlockedCount(), 2);
    EXPECT_EQ(CountEvents("shop_buy_success"), 1);
}
