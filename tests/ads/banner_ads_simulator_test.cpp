// The banner placeholder: measured once on its first frame, drawn as a button of the banner's
// size centred on the bottom edge (rectangles counted from the top-left corner).
#include "ads/banner_ads_simulator.h"

#include <optional>

#include "support/ui_fixture.h"

using namespace ui_testing;
using tarvex::BannerAdsSimulator;

namespace {

// Reports a chosen screen size and density every frame, as a device would.
class FixedScreen final : public eng::EngineSystem {
  public:
    FixedScreen(glm::ivec2* size, float* dpi) : size_(size), dpi_(dpi) {}
    void OnFrameBegin() override { eng::GetInput().SetScreen(*size_, *dpi_); }

  private:
    glm::ivec2* size_;
    float* dpi_;
};

class BannerAdsSimulatorTest : public UITest {
  protected:
    glm::ivec2 screen{1080, 1920};  // pixels
    float dpi = 210.0f;             // banner 420 x 79 pixels (78.75 rounded)
};

// The screen rectangle (origin bottom left) of this frame's drawn label, if it was drawn.
std::optional<eng::Rect> DrawnLabel(const eng::UIDrawList& list, const std::string& label) {
    for (const auto& c : list.commands)
        if (const eng::UITextRun* t = c.text(); t && t->text == label) return t->rect;
    return std::nullopt;
}

}  // namespace

TEST_F(BannerAdsSimulatorTest, OnA1080By1920ScreenTheBannerSitsCentredOnTheBottomEdge) {
    engine().AddSystem(std::make_unique<FixedScreen>(&screen, &dpi));
    auto* sim = eng::GameObject::Create("BannerAdsSimulator")->AddComponent<BannerAdsSimulator>();
    EXPECT_EQ(sim->PlaceholderRect().width, 0.0f) << "a repaint before the first frame's measuring: zero size";
    EXPECT_EQ(sim->PlaceholderRect().height, 0.0f);
    Step();
    EXPECT_TRUE(sim->isCaculatedSize);
    EXPECT_EQ(sim->PlaceholderRect(), eng::Rect(330.0f, 1841.0f, 420.0f, 79.0f));
    const std::optional<eng::Rect> drawn = DrawnLabel(eng::UISystem::Find()->drawList(), "BANNER ADS");
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(*drawn, eng::Rect(330.0f, 0.0f, 420.0f, 79.0f)) << "on the bottom edge of the screen";
    // Measured once: a later screen change is not followed.
    screen = {720, 1280};
    dpi = 160.0f;
    Step();
    EXPECT_EQ(sim->PlaceholderRect(), eng::Rect(330.0f, 1841.0f, 420.0f, 79.0f));
}

TEST_F(BannerAdsSimulatorTest, SwitchedOffItNeitherMeasuresNorDraws) {
    engine().AddSystem(std::make_unique<FixedScreen>(&screen, &dpi));
    auto* sim = eng::GameObject::Create("BannerAdsSimulator")->AddComponent<BannerAdsSimulator>();
    sim->showBanner = false;
    Step();
    EXPECT_FALSE(sim->isCaculatedSize);
    EXPECT_FALSE(DrawnLabel(eng::UISystem::Find()->drawList(), "BANNER ADS").has_value());
}
