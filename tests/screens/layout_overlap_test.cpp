// At every window shape the game is made for (portrait phones from 9:16 to 9:21, a landscape
// desktop), no label of a screen runs into another label or a control: the type's estimated
// ink box (the layout's own width estimate, wider than the drawn face) is compared with every
// other shown label and image that is not its own background, decoration or ancestor. An
// image drawn before the label that holds the whole label is its panel, not a collision.
// The screens are checked as a player sees them: with the banner and its strip where the game
// shows them, the toast, the reveal over the store, the guide's tap prompt, the settings
// panel open, coin counts up to ten digits and the store's review sheet.
#include "platform/local/ad_network.h"
#include "platform/local/ad_screens.h"
#include "platform/local/local_store_review.h"
#include "screens/screen_fixture.h"
#include "screens/widgets/animated_button.h"
#include "screens/widgets/ui_coin.h"

using namespace screens_testing;
using namespace tarvex;

namespace {

struct Box {
    std::string path;
    eng::Rect r;  // screen pixels
};

bool Overlap(const eng::Rect& a, const eng::Rect& b, float slack) {
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

// The screen box of a label's lines where its alignment puts them.
eng::Rect InkOf(eng::Text& t) {
    auto* rt = t.rectTransform();
    const eng::Rect r = rt->screenRect();
    const float k = r.width / std::max(1.0f, rt->rect().width);  // pixels per canvas unit
    const eng::TextExtent e = eng::MeasureLines(t.Lines(), t.lineSpacing());
    const float w = std::min(e.width * k, r.width * 1.5f), h = e.height * k;
    const int a = static_cast<int>(t.alignment());
    const float x = a % 3 == 0 ? r.x : a % 3 == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    const float y = a / 3 == 0 ? r.y + r.height - h : a / 3 == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    return {x, y, w, h};
}

bool Contains(const eng::Rect& outer, const eng::Rect& inner, float slack) {
    return inner.x + slack >= outer.x && inner.y + slack >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// A label or image inside a scrolling list shows only within the list's mask: its ink cut to the mask,
// or nothing (width 0) when it has scrolled out.
eng::Rect ClipToMasks(const eng::GameObject* go, eng::Rect r) {
    for (const eng::Transform* t = go->transform()->parent(); t; t = t->parent()) {
        if (!t->gameObject()->GetComponent<eng::RectMask>()) continue;
        const eng::Rect m = t->gameObject()->GetComponent<eng::RectTransform>()->screenRect();
        const float x0 = std::max(r.x, m.x), y0 = std::max(r.y, m.y);
        const float x1 = std::min(r.x + r.width, m.x + m.width), y1 = std::min(r.y + r.height, m.y + m.height);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return r;
}

bool IsAncestor(const eng::GameObject* a, const eng::GameObject* of) {
    for (const eng::Transform* t = of->transform()->parent(); t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}

struct WindowCase {
    const char* name;
    glm::ivec2 screen;
};

class LayoutOverlap : public ScreenTest, public ::testing::WithParamInterface<WindowCase> {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        harness->backend().SetScreen(GetParam().screen);
    }
    // Every pair of a shown label and another shown label or image that run into each other,
    // the roots drawn in the order given. With `dimsCover`, a full-screen dim (a dialog's
    // backdrop) starts a new layer: a label beneath it may be covered by the dialog's panels,
    // and a label on such a panel hides what is beneath, but a label above the dim on no panel
    // must still not run into a label or image beneath (they show through the dim). The
    // banner is the platform's view over the game: its rectangles count, its own lines do not.
    std::vector<std::string> Collisions(const std::vector<std::string>& roots, bool dimsCover = false) {
        const glm::vec2 screen(GetParam().screen);
        struct Item {
            eng::GameObject* go;
            eng::Rect r;  // screen pixels
            int order;    // drawing order
            int layer;    // dims drawn before it
        };
        std::vector<Item> texts, images;
        int order = 0, layer = 0;
        std::function<void(eng::Transform*)> walk = [&](eng::Transform* t) {
            eng::GameObject* go = t->gameObject();
            if (!go->activeInHierarchy()) return;
            if (auto* img = go->GetComponent<eng::Image>(); img && img->color().a > 0.1f) {
                const std::string& s = img->sprite();
                const eng::Rect r = go->GetComponent<eng::RectTransform>()->screenRect();
                // Backdrops and light: full-screen dims, shines, glows, the title's ring; faint fades.
                const bool full = r.width >= screen.x * 0.9f && r.height >= screen.y * 0.45f;
                const bool backdrop = s == "shine" || s == "glow" || s == "logo_ring" || s == "vignette" || full;
                if (full && img->color().a >= 0.5f && r.height >= screen.y * 0.9f) ++layer;
                const eng::Rect shown = ClipToMasks(go, r);
                if (!backdrop && shown.width > 0.0f && shown.height > 0.0f) images.push_back({go, shown, order, layer});
            }
            const bool platformView = go->Path().rfind(eng::local::AdScreens::kRoot, 0) == 0;
            if (auto* text = go->GetComponent<eng::Text>();
                text && !platformView && !text->text().empty() && text->color().a > 0.0f)
                if (const eng::Rect ink = ClipToMasks(go, InkOf(*text)); ink.width > 0.0f && ink.height > 0.0f)
                    texts.push_back({go, ink, order, layer});
            ++order;
            for (eng::Transform* c : t->children()) walk(c);
        };
        for (const std::string& root : roots) {
            eng::GameObject* top = eng::GameObject::Find(root);
            EXPECT_NE(top, nullptr) << root;
            if (top) walk(top->transform());
        }
        std::vector<std::string> out;
        const float slack = 1.0f;  // pixels
        // A label on a panel of its own layer (drawn before it, holding it) covers what is beneath.
        auto onPanel = [&](const Item& t) {
            for (const Item& img : images)
                if (img.layer == t.layer && img.order < t.order && Contains(img.r, t.r, slack)) return true;
            return false;
        };
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const Item& upper = texts[j].layer >= texts[i].layer ? texts[j] : texts[i];
                if (dimsCover && texts[i].layer != texts[j].layer && onPanel(upper)) continue;
                if (Overlap(texts[i].r, texts[j].r, slack))
                    out.push_back(texts[i].go->Path() + " / " + texts[j].go->Path());
            }
            for (const Item& img : images) {
                if (dimsCover && img.layer > texts[i].layer) continue;  // the label is under the dialog
                if (dimsCover && img.layer < texts[i].layer && onPanel(texts[i])) continue;
                // A label on its own button or panel sits on it by design.
                if (IsAncestor(img.go, texts[i].go) || img.go == texts[i].go) continue;
                if (img.order < texts[i].order && Contains(img.r, texts[i].r, slack)) continue;
                if (Overlap(texts[i].r, img.r, slack)) out.push_back(texts[i].go->Path() + " / " + img.go->Path());
            }
        }
        return out;
    }
    std::vector<std::string> Collisions(const std::string& root) { return Collisions(std::vector{root}); }
    // The simulated ad network as the game runs it: the banner at the bottom from start-up.
    void BootWithBanner(int storedLevel, int storedCoins) {
        eng::local::SimulatedAdOptions o;
        o.loadSeconds = 0.0;
        ads = std::make_shared<eng::local::SimulatedAdNetwork>(o);
        engine().services().SetAds(ads);
        BootToLobby(storedLevel, storedCoins);
        ASSERT_TRUE(harness->RunUntil([&] { return ads->bannerVisible(); }, 5.0)) << "no banner";
    }
    // The roots, then the strip behind the banner and the banner, in the order they are drawn.
    static std::vector<std::string> AndTheBanner(std::vector<std::string> roots) {
        roots.push_back("AdsManager/BgBanner");
        roots.push_back(eng::local::AdScreens::kRoot);
        return roots;
    }
    static eng::Rect RectOf(const std::string& path) {
        eng::GameObject* go = eng::GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<eng::RectTransform>()->screenRect() : eng::Rect{};
    }
    std::shared_ptr<eng::local::SimulatedAdNetwork> ads;  // with BootWithBanner
    void ExpectClear(const std::string& root, const char* screen) { ExpectClear(std::vector{root}, screen); }
    void ExpectClear(const std::vector<std::string>& roots, const char* screen, bool dimsCover = false) {
        const std::vector<std::string> hits = Collisions(roots, dimsCover);
        EXPECT_TRUE(hits.empty()) << screen << " at " << GetParam().name << ": " << testing::PrintToString(hits);
    }
};

TEST_P(LayoutOverlap, LobbyAndStore) {
    BootToLobby(9, 123456);
    RunSeconds(0.5);
    ExpectClear("Canvas/UILobby", "lobby");
    Click(kStore);
    RunSeconds(1.5);
    ExpectClear("Canvas/UIStoreDialog", "store");
}

TEST_P(LayoutOverlap, TheLobbyAndStoreButtonsAndLabelsClearTheBannerAndItsStrip) {
    // The simulated ad network as the game runs it: the banner at the bottom from start-up.
    eng::local::SimulatedAdOptions o;
    o.loadSeconds = 0.0;
    auto network = std::make_shared<eng::local::SimulatedAdNetwork>(o);
    engine().services().SetAds(network);
    BootToLobby(9, 123456);
    ASSERT_TRUE(harness->RunUntil([&] { return network->bannerVisible(); }, 5.0)) << "no banner";
    RunSeconds(0.5);
    std::vector<std::pair<std::string, eng::Rect>> bottom;
    eng::Transform* banner = eng::GameObject::Find(eng::local::AdScreens::kRoot)->transform()->Find("AdBanner");
    ASSERT_NE(banner, nullptr);
    bottom.emplace_back("banner", banner->gameObject()->GetComponent<eng::RectTransform>()->screenRect());
    eng::GameObject* strip = eng::GameObject::Find("AdsManager/BgBanner/Strip");
    if (strip && strip->activeInHierarchy())
        bottom.emplace_back("strip", strip->GetComponent<eng::RectTransform>()->screenRect());
    // The strip is as wide as the banner and holds it: nothing of the banner shows beside it.
    if (bottom.size() == 2) {
        EXPECT_NEAR(bottom[1].second.width, bottom[0].second.width, 1.0f);
        EXPECT_GE(bottom[1].second.height + 1.0f, bottom[0].second.height);
    }
    std::vector<std::string> hits;
    // Buttons and labels that run into the banner or its strip, below `root`.
    std::function<void(eng::Transform*)> walk = [&](eng::Transform* t) {
        eng::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        const bool shown = go->GetComponent<eng::Button>() ||
                           (go->GetComponent<eng::Text>() && !go->GetComponent<eng::Text>()->text().empty());
        if (shown) {
            const eng::Rect r = go->GetComponent<eng::RectTransform>()->screenRect();
            for (const auto& [name, b] : bottom)
                if (r.width < GetParam().screen.x * 0.9f && r.x + 1.0f < b.x + b.width && b.x + 1.0f < r.x + r.width &&
                    r.y + 1.0f < b.y + b.height && b.y + 1.0f < r.y + r.height)
                    hits.push_back(go->Path() + " / " + name);
        }
        for (eng::Transform* c : t->children()) walk(c);
    };
    walk(eng::GameObject::Find("Canvas/UILobby")->transform());
    EXPECT_TRUE(hits.empty()) << "lobby at " << GetParam().name << ": " << testing::PrintToString(hits);
    for (const char* b : {kStore, kRanking, kRateUs}) EXPECT_TRUE(Shown(b)) << b;
    // The store's unlock buttons at the bottom of its sheet stay above the banner too.
    hits.clear();
    Click(kStore);
    RunSeconds(1.5);
    ASSERT_TRUE(network->bannerVisible());
    ASSERT_TRUE(Shown(kBuyCoin));
    walk(eng::GameObject::Find("Canvas/UIStoreDialog")->transform());
    EXPECT_TRUE(hits.empty()) << "store at " << GetParam().name << ": " << testing::PrintToString(hits);
}

TEST_P(LayoutOverlap, PlayReviveAndLose) {
    BootToLobby(9);
    PlayFromLobby();
    gm()->player->totalColectedKey = 2;
    hud()->SetClaimKeyUI(2);
    ExpectClear("Canvas/UIGamePlay", "play");
    Lose();
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(kNoThank); }, 7.0));
    // The revive offer over the HUD: its title must clear the HUD's key slots.
    ExpectClear("Canvas", "revive");
    Click(kNoThank);
    RunSeconds(1.0);
    ExpectClear("Canvas/UIEndGame", "lose");
}

TEST_P(LayoutOverlap, Win) {
    BootToLobby(9, 99900);
    PlayFromLobby();
    Win();
    ASSERT_TRUE(harness->RunUntil([&] { return Shown(endGame()); }, 5.0));
    RunSeconds(2.5);
    ExpectClear("Canvas/UIEndGame", "win");
}

TEST_P(LayoutOverlap, QuitAndRandomSkinDialogs) {
    BootToLobby(0, 3000);
    harness->Key(eng::Input::kBackKey);
    RunSeconds(1.0);
    ASSERT_TRUE(Shown("Canvas/UIQuitDialog"));
    ExpectClear("Canvas/UIQuitDialog", "quit dialog");
    Click("Canvas/UIQuitDialog/Panel/btnStay");
    RunSeconds(1.0);
    Click(kStore);
    RunSeconds(1.5);
    Click(kBuyCoin);
    RunSeconds(3.5);  // the reveal ends with the skin shown and the close line up
    ASSERT_TRUE(Shown(kTapToClose));
    ExpectClear("Canvas/UIRandomSkinDialog", "random skin dialog");
}

TEST_P(LayoutOverlap, TheRandomUnlockRevealAndItsCloseLineClearTheBannerAndTheStoresLabels) {
    BootWithBanner(0, 3000);
    Click(kStore);
    RunSeconds(1.5);
    Click(kBuyCoin);
    RunSeconds(3.5);  // the reveal ends with the skin shown and the close line up
    ASSERT_TRUE(Shown(kTapToClose));
    ASSERT_TRUE(ads->bannerVisible());
    // The store stays beneath the reveal's dim: its labels show through it.
    ExpectClear(AndTheBanner({"Canvas/UIStoreDialog", "Canvas/UIRandomSkinDialog"}), "reveal", /*dimsCover=*/true);
    const eng::Rect line = RectOf(std::string(kTapToClose) + "/txtTapToClose");
    EXPECT_GT(line.y, 0.0f) << "the close line is on the screen";
}

TEST_P(LayoutOverlap, TheLevelOneGuideClearsTheBannerAndItsHandClearsTheInstruction) {
    BootWithBanner(0, 0);
    PlayFromLobby();
    ASSERT_TRUE(harness->RunUntil([&] { return Shown("Canvas/UIGamePlay/goGuidePressScreen"); }, 10.0))
        << "the guide never asked for the tap";
    ASSERT_TRUE(Shown("Canvas/UIGamePlay/goGuide")) << "the instruction is up with the tap prompt";
    ASSERT_TRUE(ads->bannerVisible());
    ExpectClear(AndTheBanner({"Canvas/UIGamePlay"}), "guide");
}

TEST_P(LayoutOverlap, TheOpenSettingsPanelCoversNoButtonOrLabelOfTheLobby) {
    BootWithBanner(9, 123456);
    Click("Canvas/UILobby/groupHolder/UISetting/btnSetting");
    RunSeconds(1.0);
    const std::string setting = "Canvas/UILobby/groupHolder/UISetting";
    ASSERT_TRUE(Shown(setting + "/Panel"));
    ExpectClear(AndTheBanner({"Canvas/UILobby"}), "lobby with the settings open");
    // Nor does it lie over another button of the lobby.
    const eng::Rect panel = RectOf(setting + "/Panel");
    std::vector<std::string> hits;
    std::function<void(eng::Transform*)> walk = [&](eng::Transform* t) {
        eng::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy() || go->Path() == setting) return;
        const eng::Rect r = go->GetComponent<eng::RectTransform>()->screenRect();
        const bool button = go->GetComponent<eng::Button>() || go->GetComponent<AnimatedButton>();
        if (button && r.width < GetParam().screen.x * 0.9f && Overlap(r, panel, 1.0f)) hits.push_back(go->Path());
        for (eng::Transform* c : t->children()) walk(c);
    };
    walk(eng::GameObject::Find("Canvas/UILobby")->transform());
    EXPECT_TRUE(hits.empty()) << "settings panel at " << GetParam().name << " over " << testing::PrintToString(hits);
}

TEST_P(LayoutOverlap, TheCoinPillsHoldTheirNumberOnOneLineUpToTenDigits) {
    BootWithBanner(9, 0);
    auto check = [&](const std::string& pill, const char* screen) {
        auto* coin = eng::GameObject::Find(pill)->GetComponent<UICoin>();
        ASSERT_NE(coin, nullptr) << pill;
        for (int n : {12345, 1234567, 2147483647}) {
            coin->UpdateTotalCoin(n);
            Step(1);
            eng::Text& t = *coin->txtTotalCoin;
            SCOPED_TRACE(std::string(screen) + " showing " + t.text());
            const std::vector<eng::TextSpan> lines = t.Lines();
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().line, 0) << "the number breaks onto another line";
            const eng::Rect own = RectOf(pill), ink = InkOf(t), box = t.rectTransform()->screenRect();
            EXPECT_TRUE(Contains(own, ink, 1.0f)) << "the number runs out of its pill";
            EXPECT_LE(ink.width, box.width + 1.0f) << "the number is wider than its box";
            ExpectClear(AndTheBanner({pill.substr(0, pill.find("/groupHolder"))}), screen);
        }
    };
    check("Canvas/UILobby/groupHolder/Coin", "lobby");
    Click(kStore);
    RunSeconds(1.5);
    check("Canvas/UIStoreDialog/groupHolder/Coin", "store");
}

TEST_P(LayoutOverlap, TheNotEnoughCoinToastIsOpaqueAndClearOfTheStoresLabels) {
    BootWithBanner(9, 0);
    Click(kStore);
    RunSeconds(1.5);
    Click(kBuyCoin);
    RunSeconds(0.5);
    ASSERT_TRUE(ToastUIScript::Instance);
    ASSERT_TRUE(ToastUIScript::Instance->goHolder->activeInHierarchy()) << "no toast";
    EXPECT_EQ(ToastUIScript::Instance->txtContent->text(), "Not enough coin!");
    auto* back = ToastUIScript::Instance->goHolder->GetComponent<eng::Image>();
    ASSERT_NE(back, nullptr);
    EXPECT_GE(back->color().a, 0.9f) << "the toast's backing lets what is beneath show through";
    ExpectClear(AndTheBanner({"Canvas/UIStoreDialog", ToastUIScript::Instance->gameObject()->Path()}), "toast");
}

TEST_P(LayoutOverlap, TheReviewSheetSitsAboveTheBanner) {
    BootWithBanner(9, 0);
    auto review = std::make_shared<eng::local::LocalStoreReview>("");
    engine().services().SetStoreReview(review);
    review->RequestReview();
    Step(2);
    ASSERT_NE(review->sheet(), nullptr);
    ASSERT_TRUE(ads->bannerVisible());
    const std::string sheet = review->sheet()->Path();
    const eng::Rect panel = RectOf(sheet + "/Panel");
    const eng::Rect banner = RectOf(std::string(eng::local::AdScreens::kRoot) + "/AdBanner");
    EXPECT_GE(panel.y + 1.0f, banner.y + banner.height) << "the sheet's bottom is below the banner's top";
    EXPECT_LE(panel.y + panel.height, static_cast<float>(GetParam().screen.y) + 1.0f) << "the sheet runs off the top";
    ExpectClear(sheet, "review sheet");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LayoutOverlap,
    ::testing::Values(WindowCase{"Phone540x960", {540, 960}}, WindowCase{"Phone720x1280", {720, 1280}},
                      WindowCase{"Phone540x1170", {540, 1170}}, WindowCase{"Phone540x1260", {540, 1260}},
                      WindowCase{"Desktop1280x720", {1280, 720}}, WindowCase{"Desktop1920x1080", {1920, 1080}}),
    [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

}  // namespace
