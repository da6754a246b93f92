// An overlay of nothing but opaque plain rectangles is cleared rather than drawn: the pixels
// are those the quads give, and the frame takes no draw call. Anything else is drawn as quads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/gui_fixture.h"

using eng::Color;
using testing_support::WindowTest;

namespace {

// A rectangle with its corners in the order the scene collector gives them.
eng::QuadDraw Rect(float x0, float y0, float x1, float y1, const Color& c) {
    eng::QuadDraw q;
    q.p[0] = {x0, y0, 0};
    q.p[1] = {x1, y0, 0};
    q.p[2] = {x1, y1, 0};
    q.p[3] = {x0, y1, 0};
    q.color = c;
    return q;
}

class OverlayClearTest : public WindowTest {
  protected:
    // Straight into the window, as the first frame goes: no anti-aliasing pass of its own.
    void SetUp() override { OpenWith(eng::Antialiasing::None); }
    void OpenWith(eng::Antialiasing mode) {
        eng::SdlOptions o;
        o.antialiasing = mode;
        Open(o);
    }
    // One frame with `quads` over the window: its pixels, and the draw calls it took.
    std::vector<unsigned char> Frame(const std::vector<eng::QuadDraw>& quads, int& drawCalls) {
        sdl().SetExtraDraw([quads](eng::DrawList& list) { list.overlay = quads; });
        std::vector<unsigned char> px = FramePixels();
        sdl().WaitForRenderer();
        drawCalls = sdl().renderer().lastDrawCalls();
        sdl().SetExtraDraw(nullptr);
        return px;
    }
};

TEST_F(OverlayClearTest, OpaquePlainRectanglesAreClearedToThePixelsTheirQuadsGive) {
    const eng::QuadDraw background = Rect(0, 0, 4000, 4000, Color(0.2f, 0.3f, 0.4f, 1.0f));
    eng::QuadDraw turned = Rect(100, 100, 200, 200, Color(1.0f, 1.0f, 0.0f, 1.0f));
    turned.p[1].y = 110.0f;  // no longer a rectangle
    const struct {
        const char* name;
        std::vector<eng::QuadDraw> quads;
        bool cleared;
    } cases[] = {
        {"whole-pixel rectangles",
         {background, Rect(10, 20, 110, 60, Color(0.9f, 0.1f, 0.1f, 1.0f)),
          Rect(50, 40, 300, 500, Color(0.1f, 0.8f, 0.3f, 1.0f))},
         true},
        {"edges between pixel centres",
         {background, Rect(10.25f, 20.75f, 100.3f, 60.6f, Color(0.9f, 0.1f, 0.1f, 1.0f)),
          Rect(49.9f, 40.1f, 300.2f, 500.9f, Color(0.1f, 0.8f, 0.3f, 1.0f))},
         true},
        {"rectangles partly off the window",
         {background, Rect(-30.0f, -12.2f, 40.0f, 30.0f, Color(1.0f, 1.0f, 1.0f, 1.0f)),
          Rect(500.0f, 900.0f, 5000.0f, 5000.0f, Color(0.0f, 0.0f, 0.0f, 1.0f))},
         true},
        {"an invisible rectangle among them", {background, Rect(5, 5, 50, 50, Color(1.0f, 0.0f, 0.0f, 0.0f))}, true},
        {"an edge on a row of pixel centres",
         {background, Rect(10, 20.5f, 110, 60, Color(0.9f, 0.1f, 0.1f, 1.0f))},
         false},
        {"a translucent rectangle", {background, Rect(10, 20, 110, 60, Color(0.9f, 0.1f, 0.1f, 0.5f))}, false},
        {"a quad that is not a rectangle", {background, turned}, false},
    };
    for (const eng::Antialiasing mode : {eng::Antialiasing::None, eng::Antialiasing::PostProcess})
        for (const auto& c : cases) {
            SCOPED_TRACE(mode == eng::Antialiasing::None ? "no anti-aliasing" : "post-process");
            if (&c == &cases[0]) OpenWith(mode);
            int calls = -1, drawnCalls = -1;
            const std::vector<unsigned char> px = Frame(c.quads, calls);
            // The same with a translucent quad off the window, which makes the frame draw quads.
            std::vector<eng::QuadDraw> drawn = c.quads;
            drawn.push_back(Rect(-100, -100, -50, -50, Color(1.0f, 1.0f, 1.0f, 0.5f)));
            const std::vector<unsigned char> quadPx = Frame(drawn, drawnCalls);
            EXPECT_GE(drawnCalls, 1) << c.name;
            // The same quads drawn: as many draw calls, or one more than the clears took.
            EXPECT_EQ(calls < drawnCalls, c.cleared) << c.name << ": " << calls << " against " << drawnCalls;
            ASSERT_EQ(px.size(), quadPx.size()) << c.name;
            size_t differ = 0;
            for (size_t i = 0; i < px.size(); ++i) differ += px[i] != quadPx[i];
            EXPECT_EQ(differ, 0u) << c.name << ": bytes that differ from the quads' picture";
        }
}

TEST_F(OverlayClearTest, ClearedRectanglesShowTheirColoursInOrder) {
    int calls = -1;
    const std::vector<unsigned char> px = Frame(
        {Rect(0, 0, 4000, 4000, Color(0.2f, 0.3f, 0.4f, 1.0f)), Rect(10, 20, 110, 60, Color(1.0f, 0.0f, 0.0f, 1.0f)),
         Rect(50, 40, 300, 500, Color(0.0f, 1.0f, 0.0f, 1.0f))},
        calls);
    ASSERT_EQ(calls, 0);
    const glm::ivec2 size(540, 960);
    EXPECT_EQ(At(px, size, 5, 5), glm::ivec3(51, 77, 102)) << "the background";
    EXPECT_EQ(At(px, size, 10, 20), glm::ivec3(255, 0, 0)) << "the red one's first pixel";
    EXPECT_EQ(At(px, size, 9, 20), glm::ivec3(51, 77, 102)) << "left of the red one";
    EXPECT_EQ(At(px, size, 109, 59), glm::ivec3(0, 255, 0)) << "the green one drawn over the red one";
    EXPECT_EQ(At(px, size, 49, 59), glm::ivec3(255, 0, 0)) << "the red one beside the green one";
    EXPECT_EQ(At(px, size, 300, 100), glm::ivec3(51, 77, 102)) << "right of the green one";
}

}  // namespace
