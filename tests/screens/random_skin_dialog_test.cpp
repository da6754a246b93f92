// The random skin dialog through the real game scene: the pick among the locked skins,
// stored before the reveal, the reveal's waits and sounds, its two blinks and its close.
#include <map>

#include "feedback/audio_fixture.h"
#include "screens/screen_fixture.h"

using namespace screens_testing;
using namespace tarvex;

// Most tests call RandomSkin() on the dialog directly, which needs no coins; the others buy
// through the store button. Times are real seconds from the harness, counted from a start taken
// just before the call or the click under test.
class RandomSkinDialogTest : public ScreenTest {
  protected:
    // The lobby with the store open and its grid filled.
    void BootToStore(int coins = 0) {
        BootToLobby(0, coins);
        // An ASSERT that fails inside BootToLobby only leaves that helper, so without this check
        // the click would go to a lobby that never came up.
        if (HasFatalFailure()) return;
        Click(kStore);
        ASSERT_TRUE(harness->RunUntil([&] { return Shown(store()); }, 1.0));
        // Shown turns true while the store is still sliding in; the wait lets the slide finish, so
        // that clicks and positions are taken on a store at rest.
        RunSeconds(0.7);
    }
    UIRandomSkinDialog* dialog() { return randomSkinDialog(); }
    const std::vector<SkinData>& Catalogue() { return SkinManager::Instance->listSkinData; }
    // Every skin but `id` unlocked.
    void LockOnly(const std::string& id) {
        // The key is deleted rather than set to 0, so a locked skin looks like one that was never
        // won. The other keys are written on every call, which undoes any unlock from an earlier
        // round.
        for (const SkinData& d : Catalogue())
            if (d.id == id)
                eng::StoredSettings::DeleteKey(SkinManager::UnlockKey(d.id));
            else
                eng::StoredSettings::SetInt(SkinManager::UnlockKey(d.id), 1);
    }
    void LockAll() {
        for (const SkinData& d : Catalogue()) eng::StoredSettings::DeleteKey(SkinManager::UnlockKey(d.id));
    }
    // One-shots of a clip heard from `since` on, as real seconds after `since`.
    static std::vector<double> SoundsSince(const std::string& clip, double since) {
        std::vector<double> out;
        // Only one-shots count, and the small tolerance keeps a sound played exactly at `since`
        // from being lost to rounding.
        for (const eng::AudioRecord& r : feedback_testing::Recording().Find("oneshot"))
            if (r.clip == clip && r.time >= since - 1e-9) out.push_back(r.time - since);
        return out;
    }
    // Screen positions include the scale and offset of the parents, so objects under different
    // parents can be compared; anchored positions could not.
    static glm::vec2 ScreenPos(eng::Component* c) { return c->GetComponent<eng::RectTransform>()->screenPosition(); }
    static glm::vec2 ScreenPos(eng::Transform* t) { return t->GetComponent<eng::RectTransform>()->screenPosition(); }
};

TEST_F(RandomSkinDialogTest, TheWonSkinIsStoredAndWornBeforeTheFirstJump) {
    BootToStore(1000);
    // Read before the click, so that it is the place the highlight has before any reveal has moved
    // it.
    const glm::vec2 startOutline = dialog()->imgOutLine->GetComponent<eng::RectTransform>()->anchoredPosition();
    Click(kBuyCoin);
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(dialog()); }, 0.5));
    const std::string won = dialog()->randSkin.id;
    ASSERT_FALSE(won.empty());
    EXPECT_NE(won, "00");
    // In the frame the dialog came up, before any animation.
    EXPECT_EQ(eng::StoredSettings::GetInt(SkinManager::UnlockKey(won), 0), 1);
    EXPECT_EQ(eng::StoredSettings::GetString(KeyGame::USE_SKIN_ID_KEY, ""), won);
    EXPECT_EQ(SkinManager::Instance->skinID, won);
    // The id alone could change without the skin being put on, so the mesh in use is compared too.
    EXPECT_EQ(SkinManager::Instance->playerSkin.mesh, SkinManager::Instance->GetPlayerSkin(won).mesh);
    EXPECT_EQ(dialog()->imgOutLine->GetComponent<eng::RectTransform>()->anchoredPosition(), startOutline)
        << "no jump yet";
    EXPECT_FALSE(dialog()->goItem->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(kTapToClose));
}

TEST_F(RandomSkinDialogTest, TheRevealJumpsSeventeenTimesWithAClickEachAndShowsTheSkinAt3Point05Seconds) {
    BootToStore();
    eng::Transform* holder = dialog()->goHolderItem.Get();
    const double start = harness->realtime();
    dialog()->RandomSkin();
    // Which slot the highlight is on (the dialog's pop scales the panel: read every frame).
    auto slotUnder = [&](glm::vec2 p) {
        // Half a pixel of tolerance means a highlight gliding between two slots gives -1: the
        // jumps have to be instant.
        for (int i = 0; i < holder->childCount(); ++i)
            if (glm::length(ScreenPos(holder->GetChild(i)) - p) < 0.5f) return i;
        return -1;
    };
    // -1 marks "not seen yet", so only the first frame in which each object shows is recorded.
    double closeShownAt = -1.0, itemShownAt = -1.0;
    while (harness->realtime() < start + 3.5) {
        Step();
        const double t = harness->realtime() - start;
        if (closeShownAt < 0 && Shown(kTapToClose)) closeShownAt = t;
        if (itemShownAt < 0 && dialog()->goItem->gameObject()->activeSelf()) itemShownAt = t;
        // The first jump is due at 0.3 + 0.15 = 0.45 s, so the check starts just before it; until
        // then the highlight need not be on a slot.
        if (t > 0.44) {
            // The highlight and the item are always on one of the slots, together.
            const glm::vec2 o = ScreenPos(dialog()->imgOutLine.Get());
            EXPECT_GE(slotUnder(o), 0) << "t = " << t;
            EXPECT_LT(glm::length(ScreenPos(dialog()->goItem.Get()) - o), 0.5f) << "t = " << t;
        }
    }
    const std::vector<double> clicks = SoundsSince("Click", start);
    ASSERT_EQ(clicks.size(), 17u);
    // Jump 1 is due at 0.45 s and jump 17 at 0.3 + 0.15 * 17 = 2.85 s, which leaves 0.2 s before
    // the skin shows at 3.05 s.
    for (size_t k = 0; k < clicks.size(); ++k)
        EXPECT_NEAR(clicks[k], 0.3 + 0.15 * static_cast<double>(k + 1), kFrame / 2) << "jump " << k + 1;
    const std::vector<double> purchase = SoundsSince("ItemPurchase", start);
    ASSERT_EQ(purchase.size(), 1u);
    EXPECT_NEAR(purchase[0], 3.05, kFrame / 2);
    EXPECT_NEAR(itemShownAt, 3.05, kFrame / 2);
    EXPECT_NEAR(closeShownAt, 3.05, kFrame / 2);
    EXPECT_EQ(dialog()->imgItem->sprite(), dialog()->randSkin.imagePreview);
}

TEST_F(RandomSkinDialogTest, BothBlinksLoopFromTheirOwnMoment) {
    BootToStore();
    const eng::Color outline = dialog()->imgOutLine->color();
    const eng::Color text = dialog()->txtTapToClose->color();
    const double start = harness->realtime();
    dialog()->RandomSkin();
    // Minimum and maximum start at the opposite ends of the alpha range, so the first sample
    // replaces them.
    float outlineMin = 1.0f, outlineMax = 0.0f, textMin = 1.0f, textMax = 0.0f;
    while (harness->realtime() < start + 5.0) {
        Step();
        const double t = harness->realtime() - start;
        const float a = dialog()->imgOutLine->color().a, b = dialog()->txtTapToClose->color().a;
        // The frame next to the boundary is left out, since the blink may already have begun in
        // it. The outline blinks from 0.3 s, the text only from 3.05 s, when it appears.
        if (t < 0.3 - kFrame) {
            EXPECT_FLOAT_EQ(a, outline.a) << "t = " << t;
        }
        if (t < 3.05 - kFrame) {
            EXPECT_FLOAT_EQ(b, text.a) << "t = " << t;
        }
        if (t > 0.3) {
            outlineMin = std::min(outlineMin, a);
            outlineMax = std::max(outlineMax, a);
        }
        if (t > 3.05) {
            textMin = std::min(textMin, b);
            textMax = std::max(textMax, b);
        }
        EXPECT_FLOAT_EQ(dialog()->imgOutLine->color().r, outline.r) << "only the alpha blinks";
    }
    // Frames can miss the exact turning point of a blink, hence the tolerance. The upper end is
    // the authored alpha, not a fixed 1.
    EXPECT_NEAR(outlineMin, 0.5f, 0.02f);
    EXPECT_NEAR(outlineMax, outline.a, 0.02f);
    EXPECT_NEAR(textMin, 0.1f, 0.02f);
    EXPECT_NEAR(textMax, text.a, 0.02f);
    // Both tweens still running at 5 s shows that the blinks loop instead of ending after one
    // pass.
    EXPECT_TRUE(eng::Tweens::IsTweening(dialog()->imgOutLine.Get()));
    EXPECT_TRUE(eng::Tweens::IsTweening(dialog()->txtTapToClose.Get()));
}

TEST_F(RandomSkinDialogTest, TheCloseButtonCannotBePressedDuringTheRevealAndClosesOnlyOnce) {
    BootToStore(1000);
    Click(kBuyCoin);
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(dialog()); }, 0.5));
    const double start = harness->realtime();
    const glm::vec2 centre(540.0f, 960.0f);
    while (!Shown(kTapToClose) && harness->realtime() < start + 4.0) {
        std::string why;
        // The button is tried in two ways: a click by path, which must be refused, and a real tap
        // in the middle of the screen, which must not close the dialog either.
        EXPECT_FALSE(eng::UISystem::Find()->Click(kTapToClose, why)) << "t = " << harness->realtime() - start;
        QueueMouseTap(centre);
        Step(9);
        EXPECT_TRUE(Shown(dialog()));
    }
    // The loop looks only once every nine frames, so the button can be noticed almost a whole
    // round late; hence a wider tolerance than half a frame.
    EXPECT_NEAR(harness->realtime() - start, 3.05, 0.16);
    EXPECT_EQ(SoundsSince("ItemPurchase", start).size(), 1u) << "the reveal ran to its end";
    int reloads = 0;
    engine().log().Subscribe([&](eng::LogLevel, const std::string& t) {
        if (t.rfind("Player: wears skin", 0) == 0) ++reloads;
    });
    const double closed = harness->realtime();
    // One click and two taps land within a few frames, long before the dialog is gone at 0.5 s, so
    // a close that could run twice would show up in the counts below.
    Click(kTapToClose);
    QueueMouseTap(centre);
    Step(2);
    QueueMouseTap(centre);
    Step(2);
    EXPECT_EQ(reloads, 1) << "the store was refreshed once";
    EXPECT_EQ(SoundsSince("PopupClose", closed).size(), 1u);
    EXPECT_FALSE(dialog()->btnTapToClose->interactable());
    ASSERT_TRUE(harness->RunUntil([&] { return !Shown(dialog()); }, 1.0));
    EXPECT_NEAR(harness->realtime() - closed, 0.5, kFrame);
    EXPECT_EQ(gm()->player->skinnedMeshRenderer->sharedMesh,
              SkinManager::Instance->GetPlayerSkin(dialog()->randSkin.id).mesh)
        << "the runner wears the won skin once the dialog closes";
}

TEST_F(RandomSkinDialogTest, WithASingleLockedSkinThatSkinIsAlwaysWon) {
    BootToStore();
    const std::string only = Catalogue().back().id;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        LockOnly(only);
        eng::Random::InitState(seed);
        dialog()->RandomSkin();
        EXPECT_EQ(dialog()->randSkin.id, only) << "seed " << seed;
        // Checked before any frame has run: RandomSkin stores the unlock during the call itself.
        // That is why each round has to lock the skin again.
        EXPECT_TRUE(SkinManager::Instance->GetListSkinDateLocked().empty());
        Step();
    }
}

TEST_F(RandomSkinDialogTest, TheSkinWonIsUniformAmongTheLockedOnesAndNotTheSelectedOne) {
    BootToStore();
    const std::string keptUnlocked = Catalogue()[3].id;
    std::map<std::string, int> wins;
    const int trials = 1300;
    for (int i = 0; i < trials; ++i) {
        LockAll();
        // This has to follow LockAll, which deletes this key as well.
        eng::StoredSettings::SetInt(SkinManager::UnlockKey(keptUnlocked), 1);
        dialog()->RandomSkin();
        ++wins[dialog()->randSkin.id];
    }
    const size_t locked = Catalogue().size() - 2;  // not "00", not the one kept unlocked
    // An id enters the map only when it wins, so this size means that each candidate won at least
    // once.
    EXPECT_EQ(wins.size(), locked);
    EXPECT_EQ(wins.count("00"), 0u);
    EXPECT_EQ(wins.count(keptUnlocked), 0u);
    // A catalogue of 15 skins, for example, would leave 13 candidates with 100 expected wins each,
    // and counts from 60 to 140 would pass.
    const double expected = static_cast<double>(trials) / static_cast<double>(locked);
    for (const auto& [id, n] : wins) EXPECT_NEAR(n, expected, expected * 0.4) << id;
}

TEST_F(RandomSkinDialogTest, ASecondUnlockRightAfterTheFirstStartsFromTheAuthoredColours) {
    BootToStore();
    const eng::Color outline = dialog()->imgOutLine->color();
    const eng::Color text = dialog()->txtTapToClose->color();
    dialog()->RandomSkin();
    RunSeconds(3.3);  // both blinks under way
    ASSERT_TRUE(Shown(kTapToClose));
    dialog()->RandomSkin();
    // No frame has run since the call, so RandomSkin itself must put back the colours the blinks
    // had changed.
    EXPECT_EQ(dialog()->imgOutLine->color(), outline);
    EXPECT_EQ(dialog()->txtTapToClose->color(), text);
    EXPECT_FALSE(Shown(kTapToClose));
    EXPECT_FALSE(dialog()->goItem->gameObject()->activeSelf());
    // The old blinks are gone: the colours hold until the new reveal starts its own.
    RunSeconds(0.25);
    // 0.25 s is still before the new outline blink at 0.3 s, so a change here could only come from
    // a blink left over from the first reveal.
    EXPECT_EQ(dialog()->txtTapToClose->color(), text);
    const double start = harness->realtime();
    // The second reveal ends 3.05 s after its call, which is 2.8 s after `start`, so its sound
    // falls inside this window; the first one's sound came before it.
    RunSeconds(3.0);
    EXPECT_EQ(SoundsSince("ItemPurchase", start).size(), 1u) << "one reveal, not two";
}

TEST_F(RandomSkinDialogTest, AnUnlockInTheMiddleOfARevealReplacesIt) {
    BootToStore();
    dialog()->RandomSkin();
    RunSeconds(1.0);
    const double start = harness->realtime();
    dialog()->RandomSkin();
    RunSeconds(4.0);
    // The first reveal had made 4 of its jumps by 1.0 s. Left running, it would add its other 13
    // clicks, and a second purchase sound 2.05 s after `start`.
    EXPECT_EQ(SoundsSince("Click", start).size(), 17u);
    ASSERT_EQ(SoundsSince("ItemPurchase", start).size(), 1u);
    EXPECT_NEAR(SoundsSince("ItemPurchase", start)[0], 3.05, kFrame / 2);
    EXPECT_EQ(dialog()->imgItem->sprite(), dialog()->randSkin.imagePreview);
}

// Half a second after landing in its slot the won skin grows into the middle of the grid (with
// the highlight round it), its name fades in under it and the other slots fade out.
TEST_F(RandomSkinDialogTest, AfterLandingTheWonSkinGrowsIntoTheMiddleWithItsName) {
    BootToStore();
    const double start = harness->realtime();
    dialog()->RandomSkin();
    ASSERT_NE(dialog()->txtItemName, nullptr);
    ASSERT_NE(dialog()->cgHolderItem, nullptr);
    while (harness->realtime() < start + 3.5) {
        Step();
        // The loop ends at 3.5 s, just before the growth is due at 3.05 + 0.5 = 3.55 s, so the
        // scale must hold through the whole reveal.
        EXPECT_NEAR(dialog()->goItem->localScale().x, 1.0f, 1e-4f) << "grown before it landed";
        EXPECT_FLOAT_EQ(dialog()->cgHolderItem->alpha(), 1.0f);
    }
    while (harness->realtime() < start + 3.05 + 0.5 + 0.35 + 0.1) Step();
    // About 4.0 s have passed by now: the landing at 3.05, the 0.5 s pause, 0.35 s of growth and
    // 0.1 s to spare.
    const float grown = UIRandomSkinDialog::scalePresent;
    EXPECT_NEAR(dialog()->goItem->localScale().x, grown, 1e-3f);
    EXPECT_NEAR(dialog()->imgOutLine->transform()->localScale().x, grown, 1e-3f);
    EXPECT_LT(glm::length(ScreenPos(dialog()->goItem.Get()) - ScreenPos(dialog()->goHolderItem.Get())), 0.5f)
        << "not in the middle of the grid";
    EXPECT_EQ(dialog()->txtItemName->text(), dialog()->randSkin.name);
    EXPECT_FALSE(dialog()->randSkin.name.empty());
    EXPECT_NEAR(dialog()->txtItemName->color().a, 1.0f, 1e-4f);
    EXPECT_NEAR(dialog()->cgHolderItem->alpha(), 0.0f, 1e-4f);
    // A second unlock starts from a slot's size, the slots shown and no name.
    dialog()->RandomSkin();
    // Read without a step in between, so the reset has to happen inside the call and not in the
    // first frame of the new reveal.
    EXPECT_FLOAT_EQ(dialog()->goItem->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(dialog()->cgHolderItem->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(dialog()->txtItemName->color().a, 0.0f);
}
