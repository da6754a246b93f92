/*
 * Renders small scenes through the real window and compares pixels read back from the frame with
 * colours worked out by hand. Each test starts from one camera and one light placed by the
 * fixture, adds boxes, particles or overlay quads, runs a frame and samples it either at a world
 * point projected through that camera or at a fixed window position. The scene objects live in the
 * current engine, so a test that opens another window has to stage the scene again before it adds
 * or samples anything. The expected values follow from the fixture's background, ambient and light
 * intensity, so changing those changes the numbers in the tests.
 */
#include <stb_image.h>

#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/skinned_mesh_renderer.h"
#include "platform/sdl/desktop_loop.h"
#include "platform/sdl/gui_fixture.h"

using namespace testing_support;
using eng::Color;
using eng::GameObject;

namespace {

// Every call makes a separate material. Two renderers share one only when they are given the same
// returned pointer.
eng::MaterialPtr Mat(const Color& c) { return std::make_shared<eng::Material>(eng::Material{"m", c}); }

class RenderWindowTest : public WindowTest {
  protected:
    // The base class opens the window and engine first, because the stage objects are created in
    // that engine.
    void SetUp() override {
        WindowTest::SetUp();
        Stage();
    }
    // The camera and the light, in the engine of the window opened last.
    void Stage() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<eng::Camera>();
        camera->SetOrthographicSize(5.0f);
        camera->SetBackgroundColor(background);
        GameObject* sun = GameObject::Create("Sun");
        light = sun->AddComponent<eng::Light>();
        // Ambient 0.4 plus intensity 0.5 peaks at 0.9, so a fully lit channel reads 230 and never
        // clips at 255, where a lighting error could hide.
        light->intensity = 0.5f;
        light->ambient = {0.4f, 0.4f, 0.4f, 1.0f};
    }
    eng::MeshRenderer* Box(glm::vec3 pos, const Color& c, float size = 2.0f) {
        GameObject* go = GameObject::Create("box");
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<eng::MeshRenderer>();
        r->mesh = std::make_shared<eng::Mesh>(eng::Mesh::MakeBox(glm::vec3(size)));
        r->SetSharedMaterial(Mat(c));
        return r;
    }
    // Gives window pixels with the origin at the bottom left, the convention At expects; the
    // fractions are cut off, not rounded.
    glm::ivec2 Px(glm::vec3 world) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }
    // The 540 x 960 size is fixed here and must match the window. At does no bounds check, so the
    // point has to project inside it.
    glm::ivec3 PixelAt(const std::vector<unsigned char>& px, glm::vec3 world) const {
        const glm::ivec2 p = Px(world);
        return At(px, {540, 960}, p.x, p.y);
    }

    // Reads back as (51, 102, 204), the value the tests expect wherever nothing covers the
    // background.
    const Color background{0.2f, 0.4f, 0.8f, 1.0f};
    // Both pointers refer to objects of the engine that Stage last ran in. Open replaces that
    // engine, so they must not be used again until Stage has reset them.
    eng::Camera* camera = nullptr;
    eng::Light* light = nullptr;
};

// The tolerance is inclusive and applies to each channel separately; all three are checked even
// when the first one fails.
void ExpectNear(glm::ivec3 got, glm::ivec3 want, int tolerance, const std::string& what) {
    EXPECT_LE(std::abs(got.x - want.x), tolerance) << what << ": red " << got.x << " want " << want.x;
    EXPECT_LE(std::abs(got.y - want.y), tolerance) << what << ": green " << got.y << " want " << want.y;
    EXPECT_LE(std::abs(got.z - want.z), tolerance) << what << ": blue " << got.z << " want " << want.z;
}

}  // namespace

TEST_F(RenderWindowTest, BackgroundIsTheCameraColourAndWithoutACameraBlack) {
    auto px = FramePixels();
    ExpectNear(At(px, {540, 960}, 5, 5), {51, 102, 204}, 2, "corner");
    camera->SetEnabled(false);
    px = FramePixels();
    ExpectNear(At(px, {540, 960}, 270, 480), {0, 0, 0}, 0, "no camera");
}

TEST_F(RenderWindowTest, AGradientBackgroundRunsFromTheBottomColourToTheTopColour) {
    // The top colour in full; the bottom one half over the plain background (0.2, 0.4, 0.8).
    camera->SetBackgroundGradient(Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 0.0f, 1.0f, 0.5f));
    const auto px = FramePixels();
    // The sample lies just under the top edge, so a trace of the bottom colour is already mixed
    // in: 254 rather than 255.
    ExpectNear(At(px, {540, 960}, 270, 957), {254, 1, 1}, 3, "top");
    ExpectNear(At(px, {540, 960}, 270, 2), {26, 51, 230}, 3, "bottom");
    // This is the mean of the two ends after blending: red (255 + 26) / 2 is about 141. Mixing
    // colour and alpha separately first would give (0.5, 0, 0.5) at 0.75 alpha, and a red of only
    // about 108.
    ExpectNear(At(px, {540, 960}, 270, 480), {141, 25, 114}, 4, "half way");
    ExpectNear(At(px, {540, 960}, 5, 480), {141, 25, 114}, 4, "the same across the screen");
}

TEST_F(RenderWindowTest, ABoxFaceIsItsMaterialColourTimesAmbientPlusDiffuse) {
    Box({0, 0, 0}, Color(1.0f, 0.0f, 0.0f));
    struct Case {
        float lightYaw;  // degrees about y; 0 shines straight into the visible face
        int red;
    };
    // red = 255 * (ambient 0.4 + intensity 0.5 * cos(yaw))
    const Case cases[] = {{0.0f, 230}, {60.0f, 166}, {90.0f, 102}, {180.0f, 102}};
    // At 180 degrees the cosine is -1, yet 102 is expected, the same as at 90: light from behind
    // adds nothing and must not eat into the ambient.
    for (const Case& c : cases) {
        light->transform()->SetEulerAngles({0.0f, c.lightYaw, 0.0f});
        const auto px = FramePixels();
        ExpectNear(PixelAt(px, {0, 0, 0}), {c.red, 0, 0}, 3, "yaw " + std::to_string(c.lightYaw));
        ExpectNear(PixelAt(px, {3.0f, 3.0f, 0}), {51, 102, 204}, 2, "beside the box");
    }
}

TEST_F(RenderWindowTest, ARotatedBoxShowsFacesOfDifferentBrightness) {
    eng::MeshRenderer* r = Box({0, 0, 0}, Color(1.0f, 1.0f, 1.0f), 3.0f);
    r->transform()->SetEulerAngles({30.0f, 45.0f, 0.0f});
    light->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
    const auto px = FramePixels();
    // Left and right of the centre lie on the two side faces turned 45 degrees away; below
    // it, the bottom face that the tilt turns towards the camera.
    const glm::ivec3 left = PixelAt(px, {-0.8f, -0.3f, 0}), right = PixelAt(px, {0.8f, -0.3f, 0});
    const glm::ivec3 bottom = PixelAt(px, {0.0f, -1.6f, 0});
    // Only a difference is required, not exact shades, so the test does not depend on the precise
    // angle of each face.
    EXPECT_NE(left.x, right.x);
    EXPECT_NE(bottom.x, left.x);
    EXPECT_NE(bottom.x, right.x);
    for (glm::ivec3 p : {left, right, bottom}) {
        EXPECT_EQ(p.x, p.y);  // white material stays grey
        // Ambient alone gives 0.4 * 255 = 102; one level is left for rounding.
        EXPECT_GE(p.x, 101);  // at least the ambient
    }
}

TEST_F(RenderWindowTest, EachSubMeshTakesItsSlotsMaterialAndAnObjectsOwnCopyLeavesOthersAlone) {
    auto mesh = std::make_shared<eng::Mesh>();
    // The last argument is the sub-mesh, which picks the material slot: the left box takes slot 0
    // and the right one slot 1.
    mesh->Append(eng::Mesh::MakeBox(glm::vec3(1.0f)), glm::translate(glm::mat4(1.0f), glm::vec3(-1, 0, 0)), 0);
    mesh->Append(eng::Mesh::MakeBox(glm::vec3(1.0f)), glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0)), 1);
    GameObject* a = GameObject::Create("runner");
    auto* skinned = a->AddComponent<eng::SkinnedMeshRenderer>();
    skinned->sharedMesh = mesh;
    auto shared = std::vector<eng::MaterialPtr>{Mat(Color(1, 0, 0)), Mat(Color(0, 1, 0))};
    skinned->SetSharedMaterials(shared);
    // With no directional light and white ambient, a face shows its material colour unchanged, so
    // pure 255 values can be expected.
    light->intensity = 0.0f;
    light->ambient = Color::White();
    eng::MeshRenderer* other = Box({0, -3, 0}, Color(1, 0, 0), 1.0f);
    // Holds the very material that fills slot 0 of the skinned renderer. If the colour change
    // below reached the shared one, this box would turn blue too.
    other->SetSharedMaterial(shared[0]);
    skinned->material()->color = Color(0, 0, 1);  // this object's own copy of slot 0

    const auto px = FramePixels();
    ExpectNear(PixelAt(px, {-1, 0, 0}), {0, 0, 255}, 1, "slot 0, own copy");
    ExpectNear(PixelAt(px, {1, 0, 0}), {0, 255, 0}, 1, "slot 1");
    ExpectNear(PixelAt(px, {0, -3, 0}), {255, 0, 0}, 1, "shared material unchanged");
}

TEST_F(RenderWindowTest, ParticlesDrawAsCameraFacingSquaresInTheirColour) {
    GameObject* go = GameObject::Create("sparks");
    go->transform()->SetPosition({2, 2, 0});
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    // No automatic start, no emission rate and no speed: the only particles are the three emitted
    // by hand, and they stay stacked at (2, 2, 0).
    ps->playOnAwake = false;
    ps->rateOverTime = 0.0f;
    ps->startSpeed = {0.0f, 0.0f};
    ps->startSize = {1.0f, 1.0f};
    ps->startColor = Color(1.0f, 1.0f, 0.0f);
    ps->Play();
    ps->Emit(3);
    const auto px = FramePixels();
    // Full yellow, not the 230 that the stage's light would leave, so particles are expected to be
    // unlit.
    ExpectNear(PixelAt(px, {2, 2, 0}), {255, 255, 0}, 2, "particle");
    // A square of size 1 centred on x = 2 ends at 2.5, so 2.7 is just outside.
    ExpectNear(PixelAt(px, {2.7f, 2, 0}), {51, 102, 204}, 2, "outside its square");
}

TEST_F(RenderWindowTest, TheScreenshotFileHoldsWhatTheWindowShows) {
    Box({0, 0, 0}, Color(0.0f, 1.0f, 0.0f));
    TempDir out;
    eng::DesktopLoopOptions lo;
    lo.screenshot = (out.path() / "shot.png").string();
    lo.screenshotAt = 0.05;
    lo.paced = false;
    eng::RunDesktopLoop(engine(), sdl(), lo);
    int w = 0, h = 0, n = 0;
    // Asking for 3 channels makes the pixels RGB whatever the file holds, which the step of 3 in
    // the lambda below relies on; n still receives the file's own channel count.
    unsigned char* png = stbi_load(lo.screenshot.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(png) << "no PNG at " << lo.screenshot;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // The decoded image has its top row first, so y counts downwards here, unlike in At.
    auto rgb = [&](int x, int yTop) {
        const unsigned char* p =
            png + (static_cast<size_t>(yTop) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        return glm::ivec3(p[0], p[1], p[2]);
    };
    ExpectNear(rgb(270, 480), {0, 230, 0}, 3, "box in the middle");
    ExpectNear(rgb(10, 10), {51, 102, 204}, 2, "top-left corner");
    stbi_image_free(png);
    EXPECT_EQ(LogCount("screenshot written"), 1);
}

// Full-screen plain layers over the scene look the same whatever the window does with them
// (folded into the anti-aliasing pass, skipping what an opaque one hides, or drawn as quads).
TEST_F(RenderWindowTest, FullScreenLayersOverTheSceneLookTheSameInEveryAntialiasingMode) {
    const auto layer = [](const Color& c) {
        eng::QuadDraw q;
        q.p[0] = {0, 0, 0};
        q.p[1] = {540, 0, 0};
        q.p[2] = {540, 960, 0};
        q.p[3] = {0, 960, 0};
        q.color = c;
        return q;
    };
    const struct {
        eng::Antialiasing mode;
        const char* name;
    } modes[] = {{eng::Antialiasing::PostProcess, "post-process"},
                 {eng::Antialiasing::Multisample, "multisample"},
                 {eng::Antialiasing::None, "none"}};
    for (const auto& m : modes) {
        eng::SdlOptions o;
        o.antialiasing = m.mode;
        // Opens a fresh window and engine for each mode, which is why the stage and the box are
        // built again inside the loop.
        Open(o);
        Stage();
        Box({0, 0, 0}, Color(1.0f, 0.0f, 0.0f));
        light->intensity = 0.0f;
        light->ambient = Color::White();  // the box's face: pure red
        // Two dims (black at half, then blue at a quarter), then a small plain quad on them.
        sdl().SetExtraDraw([&](eng::DrawList& list) {
            // The order shows in the result: with the blue layer first, the black one would halve
            // it and the box's blue would be 32 instead of 64.
            list.overlay.push_back(layer(Color(0.0f, 0.0f, 0.0f, 0.5f)));
            list.overlay.push_back(layer(Color(0.0f, 0.0f, 1.0f, 0.25f)));
            eng::QuadDraw marker = layer(Color(0.0f, 1.0f, 0.0f, 1.0f));
            // Pulls three corners in and leaves the first at the origin, which makes a 20 x 20
            // square around the sample at (10, 10).
            marker.p[2] = {20, 20, 0};
            marker.p[1] = {20, 0, 0};
            marker.p[3] = {0, 20, 0};
            list.overlay.push_back(marker);
        });
        auto px = FramePixels();
        // red 255 * 0.5 * 0.75; blue: background 204 * 0.5 * 0.75 + 255 * 0.25
        ExpectNear(PixelAt(px, {0, 0, 0}), {96, 0, 64}, 3, std::string(m.name) + ": the box under the dims");
        ExpectNear(At(px, {540, 960}, 400, 900), {19, 38, 140}, 3, std::string(m.name) + ": the background");
        ExpectNear(At(px, {540, 960}, 10, 10), {0, 255, 0}, 0, std::string(m.name) + ": a quad on the dims");

        // An opaque layer hides the box; what is drawn after it still shows.
        sdl().SetExtraDraw([&](eng::DrawList& list) {
            list.overlay.push_back(layer(Color(0.0f, 0.0f, 0.0f, 0.5f)));
            // Being opaque, it must leave no trace of the box, the background or the dim before
            // it: exactly its own (51, 153, 51).
            list.overlay.push_back(layer(Color(0.2f, 0.6f, 0.2f, 1.0f)));
            eng::QuadDraw half = layer(Color(1.0f, 1.0f, 1.0f, 0.5f));
            // Lowers the two top corners, leaving a strip from y = 0 to 100. The box's centre
            // stays clear of it, while the sample at y = 50 reads halfway to white: (51 + 255) / 2
            // = 153.
            half.p[2].y = half.p[3].y = 100;
            list.overlay.push_back(half);
        });
        px = FramePixels();
        ExpectNear(PixelAt(px, {0, 0, 0}), {51, 153, 51}, 1, std::string(m.name) + ": the opaque layer");
        ExpectNear(At(px, {540, 960}, 270, 50), {153, 204, 153}, 2, std::string(m.name) + ": half white on it");
    }
}
