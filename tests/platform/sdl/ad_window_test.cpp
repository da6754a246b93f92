// The simulated ad network in a real window: the full-screen ad covers the whole window in
// its creative's colour, and the banner strip is drawn on the bottom edge.
#include "platform/local/ad_network.h"
#include "platform/local/ad_screens.h"
#include "platform/sdl/gui_fixture.h"

using namespace testing_support;

namespace {

// Turns channels from 0 to 1 into whole bytes, rounding to the nearest: 0.5 gives 127.5 and so
// 128.
glm::ivec3 Rgb(eng::Color c) {
    return {static_cast<int>(std::lround(c.r * 255.0f)), static_cast<int>(std::lround(c.g * 255.0f)),
            static_cast<int>(std::lround(c.b * 255.0f))};
}

std::string Str(glm::ivec3 v) { return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z); }

// Every channel may differ by up to 3, which absorbs small rounding differences: 128 against 131
// passes, 128 against 132 does not.
bool Near(glm::ivec3 a, glm::ivec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec3(3))); }

class AdWindowTest : public WindowTest {};

}  // namespace

TEST_F(AdWindowTest, TheInterstitialFillsTheWindowAndTheBannerSitsOnTheBottomEdge) {
    eng::local::SimulatedAdOptions o;
    // With no load time and no close delay, a few frames are enough for the ad to be ready, and it
    // can be closed at once.
    o.loadSeconds = 0.0;
    o.interstitialCloseDelay = 0.0;
    auto network = std::make_shared<eng::local::SimulatedAdNetwork>(o);
    engine().services().SetAds(network);
    network->Init("7c1e4a09d");
    network->LoadInterstitial();
    for (int i = 0; i < 3; ++i) engine().Frame(1.0 / 60.0);
    ASSERT_TRUE(network->IsInterstitialReady());
    network->ShowInterstitial();
    engine().Frame(1.0 / 60.0);
    const glm::ivec2 size = sdl().ScreenSize();
    std::vector<unsigned char> px = FramePixels();
    const glm::ivec3 backdrop = Rgb(network->screens()->shownCreative().background);
    // Points close to the left, right and bottom edges, where an ad that fell short of the window
    // would show something else. Row 0 is the bottom one, as the banner checks further down rely
    // on.
    for (glm::ivec2 at : {glm::ivec2(4, 4), glm::ivec2(size.x - 5, size.y / 2), glm::ivec2(size.x / 2, 3)})
        EXPECT_TRUE(Near(At(px, size, at.x, at.y), backdrop))
            << at.x << "," << at.y << ": " << Str(At(px, size, at.x, at.y));
    std::string why;
    // The full-screen ad has to go first, or its backdrop would cover the strip that is sampled
    // next.
    ASSERT_TRUE(network->PressClose(why)) << why;
    network->LoadBanner(eng::BannerSize::Banner, eng::BannerPosition::Bottom);
    for (int i = 0; i < 3; ++i) engine().Frame(1.0 / 60.0);
    ASSERT_TRUE(network->bannerVisible());
    // Read again, since the earlier pixels still hold the interstitial.
    px = FramePixels();
    const glm::ivec3 strip = Rgb(network->screens()->bannerCreative().background);
    // The strip's size depends on the display's dpi, so it is asked for rather than written as a
    // number.
    const glm::vec2 banner = eng::local::AdScreens::BannerPixels(engine().input().dpi());
    // Just inside the strip's left end, and just above it (the empty scene's background).
    const int left = size.x / 2 - static_cast<int>(banner.x / 2.0f) + 2;
    // For example, a 540 pixel window with a 320 pixel strip puts the strip's left end at 270 -
    // 160 = 110, so this samples column 112.
    EXPECT_TRUE(Near(At(px, size, left, 2), strip)) << Str(At(px, size, left, 2));
    EXPECT_FALSE(Near(At(px, size, left, static_cast<int>(banner.y) + 3), strip));
    // In the same example this is column 107, 3 pixels outside the strip.
    EXPECT_FALSE(Near(At(px, size, left - 5, 2), strip)) << "centred: nothing left of it";
}
