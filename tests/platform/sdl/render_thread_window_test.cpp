// The window draws on a render thread by default; what reaches the screen must not depend
// on it, nor may the game's thread wait for a frame it does not need.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/sdl/gui_fixture.h"

using namespace testing_support;
using eng::Color;
using eng::GameObject;
using eng::Mesh;

namespace {

class RenderThreadWindowTest : public WindowTest {
  protected:
    // A lit box, a label whose glyphs are new to the cache this very frame, and an image.
    void BuildScene(const std::string& label) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<eng::Camera>();
        camera->SetOrthographicSize(5.0f);
        camera->SetBackgroundColor(Color(0.1f, 0.2f, 0.3f));
        GameObject::Create("Sun")->AddComponent<eng::Light>();
        GameObject* box = GameObject::Create("box");
        box->transform()->SetEulerAngles({30, 40, 0});
        auto* r = box->AddComponent<eng::MeshRenderer>();
        r->mesh = std::make_shared<eng::Mesh>(eng::Mesh::MakeBox(glm::vec3(3.0f)));
        r->SetSharedMaterial(std::make_shared<eng::Material>(eng::Material{"m", Color(0.9f, 0.5f, 0.1f)}));
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        GameObject* img = eng::CreateUIObject("img", canvas->transform());
        img->GetComponent<eng::RectTransform>()->SetSizeDelta({300, 200});
        img->GetComponent<eng::RectTransform>()->SetAnchoredPosition({-300, 700});
        img->AddComponent<eng::Image>()->SetColor(Color(0.2f, 0.9f, 0.3f));
        GameObject* txt = eng::CreateUIObject("txt", canvas->transform());
        txt->GetComponent<eng::RectTransform>()->SetSizeDelta({900, 200});
        txt->GetComponent<eng::RectTransform>()->SetAnchoredPosition({0, -700});
        auto* t = txt->AddComponent<eng::Text>();
        t->SetText(label);
        t->SetFontSize(120);
    }
    static int Differences(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int n = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
        return n;
    }
};

TEST_F(RenderThreadWindowTest, TheRenderThreadDrawsExactlyWhatTheGameThreadWould) {
    ASSERT_TRUE(sdl().threaded());
    BuildScene("QJWZ&@");
    const std::vector<unsigned char> threaded = FramePixels();

    eng::SdlOptions o;
    o.renderThread = false;
    ASSERT_NO_FATAL_FAILURE(Open(o));
    ASSERT_FALSE(sdl().threaded());
    BuildScene("QJWZ&@");
    const std::vector<unsigned char> direct = FramePixels();

    ASSERT_EQ(threaded.size(), direct.size());
    ASSERT_EQ(threaded.size(), 540u * 960u * 4u);
    EXPECT_EQ(Differences(threaded, direct), 0);
    // And the frame is not empty: box, image and glyphs all differ from the background.
    int lit = 0;
    for (size_t i = 0; i + 3 < threaded.size(); i += 4) lit += threaded[i] > 150;
    EXPECT_GT(lit, 2000);
}

TEST_F(RenderThreadWindowTest, EachFrameIsPresentedOnceAndPreparedOnTheGameThread) {
    BuildScene("go on");
    for (int i = 0; i < 3; ++i) engine().Frame(1.0 / 60.0);
    sdl().WaitForRenderer();
    const uint64_t before = sdl().framesPresented();
    for (int i = 0; i < 4; ++i) engine().Frame(1.0 / 60.0);
    // Frames are handed over, not waited for; all are on screen once the renderer has
    // caught up.
    sdl().WaitForRenderer();
    EXPECT_EQ(sdl().framesPresented(), before + 4);
    EXPECT_FALSE(sdl().lastDrawList().views.empty());
    EXPECT_FALSE(sdl().lastDrawList().views[0].geometry.indices.empty()) << "prepared on the game's thread";
}

}  // namespace

namespace {

TEST_F(RenderThreadWindowTest, AFullGlyphAtlasWaitsForTheRendererBeforeItStartsOver) {
    // A frame in flight may still show glyphs the restart would overwrite: the cache must
    // call its hook (the window's waits for the render thread) before it does.
    eng::TextCache& text = sdl().text();
    int waits = 0;
    text.SetBeforeReuse([&] {
        ++waits;
        sdl().WaitForRenderer();
    });
    std::vector<eng::QuadDraw> quads;
    // Glyphs of 400 px fill a 512 px page two or three at a time: 16 pages are full long
    // before this many letters and sizes are through.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int size : {400, 390, 380})
        for (char c : letters)
            text.DrawLine(std::string(1, c), {0, 500}, static_cast<float>(size), true, Color::White(), quads);
    EXPECT_GE(waits, 1);
    EXPECT_GT(text.glyphCount(), 0u);
}

}  // namespace

namespace {

TEST_F(RenderThreadWindowTest, AViewDrawnIntoATargetShowsOnAQuadTheRightWayUp) {
    // A 64 x 64 target: red background, a green box in its upper half; a 200 x 200 quad
    // near the bottom left of the window shows the target's texture.
    const int target = sdl().AcquireTarget("preview", {64, 64});
    ASSERT_GE(target, 0);
    const unsigned texture = sdl().renderer().TargetTexture(target);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(sdl().renderer().TargetSize(target), glm::ivec2(64, 64));
    const Mesh box = Mesh::MakeBox(glm::vec3(2.0f, 1.0f, 1.0f));
    sdl().SetExtraDraw([&](eng::DrawList& list) {
        eng::ViewDraw v;
        v.target = target;
        v.background = Color(1.0f, 0.0f, 0.0f);
        v.viewProj = glm::ortho(-2.0f, 2.0f, -2.0f, 2.0f, -10.0f, 10.0f);
        v.lightIntensity = 0.0f;
        v.ambient = Color(1.0f, 1.0f, 1.0f);
        eng::MeshDraw d;
        d.key = &box;
        d.vertices = &box.vertices;
        d.indices = &box.indices;
        d.model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        d.color = Color(0.0f, 1.0f, 0.0f);
        v.meshes.push_back(d);
        list.views.push_back(std::move(v));
        eng::QuadDraw q;
        q.p[0] = {50, 50, 0};
        q.p[1] = {250, 50, 0};
        q.p[2] = {250, 250, 0};
        q.p[3] = {50, 250, 0};
        q.texture = texture;
        list.overlay.push_back(q);
    });
    const std::vector<unsigned char> px = FramePixels();
    sdl().SetExtraDraw(nullptr);
    const glm::ivec3 upper = At(px, {540, 960}, 150, 200), lower = At(px, {540, 960}, 150, 100);
    EXPECT_GT(upper.y, 200) << "the box, in the upper half: " << upper.x << "," << upper.y << "," << upper.z;
    EXPECT_LT(upper.x, 60);
    EXPECT_GT(lower.x, 200) << "the target's background below it";
    EXPECT_LT(lower.y, 60);
}

}  // namespace

namespace {

TEST_F(RenderThreadWindowTest, AResizedWindowIsDrawnWhole) {
    BuildScene("size");
    SDL_SetWindowSize(sdl().window(), 360, 640);
    for (int i = 0; i < 50 && sdl().ScreenSize() != glm::ivec2(360, 640); ++i) {
        SDL_Delay(10);
        engine().Frame(1.0 / 60.0);
    }
    ASSERT_EQ(sdl().ScreenSize(), glm::ivec2(360, 640));
    const std::vector<unsigned char> px = FramePixels();
    ASSERT_EQ(px.size(), 360u * 640u * 4u);
    // The camera's background reaches the new corners (0.1, 0.2, 0.3 -> 26, 51, 77).
    for (glm::ivec2 p : {glm::ivec2(2, 2), glm::ivec2(357, 2), glm::ivec2(2, 637), glm::ivec2(357, 637)}) {
        const glm::ivec3 c = At(px, {360, 640}, p.x, p.y);
        EXPECT_NEAR(c.z, 77, 2) << p.x << "," << p.y;
        EXPECT_NEAR(c.x, 26, 2) << p.x << "," << p.y;
    }
}

}  // namespace
