/*
 * Checks what renderers, the mesh library and the camera hand over for drawing. Objects are built
 * either directly or from JSON trees, and their state is then read back through the renderer, the
 * collected render list or the camera's conversions. Materials and meshes are shared by pointer,
 * so several tests compare pointers to tell a shared object from a copy. The camera tests rest on
 * the backend's screen size, which starts as 1080 x 1920 portrait.
 */
#include "support/engine_fixture.h"

using namespace testing_support;
using eng::GameObject;

using RenderTest = EngineTest;

TEST_F(RenderTest, MaterialInstanceChangesOnlyItsOwnObject) {
    auto shared = std::make_shared<eng::Material>(eng::Material{"Accent", eng::Color(1, 0, 0)});
    auto* a = GameObject::Create("a")->AddComponent<eng::MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<eng::MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first call to material() copies the shared material and puts the copy in this renderer's
    // slot, so the write reaches neither the shared material nor b.
    a->material()->color = eng::Color(0, 1, 0);
    EXPECT_EQ(shared->color, eng::Color(1, 0, 0));
    EXPECT_EQ(b->sharedMaterial()->color, eng::Color(1, 0, 0));
    EXPECT_EQ(a->sharedMaterials()[0]->color, eng::Color(0, 1, 0)) << "the renderer draws its own copy";
    // Pointers are compared: a second call must not copy again, or changes made through the first
    // pointer would be lost to the renderer.
    EXPECT_EQ(a->material(), a->material()) << "one copy, made on first access";

    // Once a has its copy the link is cut: a later change to the shared material shows on b but
    // not on a.
    shared->color = eng::Color(0, 0, 1);
    EXPECT_EQ(b->sharedMaterial()->color, eng::Color(0, 0, 1)) << "shared users follow the shared material";
    EXPECT_EQ(a->material()->color, eng::Color(0, 1, 0));
}

TEST_F(RenderTest, SkinnedRendererTakesAMeshAndATwoSlotMaterialList) {
    auto* r = GameObject::Create("runner")->AddComponent<eng::SkinnedMeshRenderer>();
    r->sharedMesh = eng::MeshLibrary::Get("character");
    EXPECT_EQ(r->sharedMesh->subMeshCount(), 2);
    r->SetSharedMaterials({eng::MaterialLibrary::Define("Skin00A", eng::Color(1, 1, 0)),
                           eng::MaterialLibrary::Define("Skin00B", eng::Color(0, 1, 1))});
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterials()[1]->name, "Skin00B");
    // The list form also gives the renderer copies of its own, one for each slot, and leaves the
    // library's materials as they were defined.
    const auto& own = r->materials();
    EXPECT_EQ(own.size(), 2u);
    EXPECT_EQ(eng::MaterialLibrary::Find("Skin00A")->color, eng::Color(1, 1, 0));
    EXPECT_NE(own[0], eng::MaterialLibrary::Find("Skin00A"));
}

TEST_F(RenderTest, RenderListHoldsEnabledRenderersOnActiveObjectsWithWorldMatrices) {
    auto* sys = &engine().render();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->SetBackgroundColor(eng::Color(0.1f, 0.2f, 0.3f));
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({1, 2, 3});
    auto* ra = a->AddComponent<eng::MeshRenderer>();
    ra->mesh = eng::MeshLibrary::Get("box");
    GameObject* b = GameObject::Create("b");
    auto* rb = b->AddComponent<eng::MeshRenderer>();
    rb->mesh = eng::MeshLibrary::Get("sphere");

    // No frame has run since the objects were made: Collect reads enabled flags, active flags and
    // transforms as they are at the time of the call.
    const eng::RenderList& list = sys->Collect();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].mesh, ra->mesh.get());
    // glm stores matrices by column, so [3] is the translation; its y is the 2 from position (1,
    // 2, 3).
    EXPECT_FLOAT_EQ(list.items[0].localToWorld[3].y, 2.0f);
    EXPECT_EQ(list.camera, cam->GetComponent<eng::Camera>());
    EXPECT_EQ(list.backgroundColor, eng::Color(0.1f, 0.2f, 0.3f));

    rb->SetEnabled(false);  // a blink
    EXPECT_EQ(sys->Collect().items.size(), 1u);
    rb->SetEnabled(true);
    // The other way to drop out of the list: the renderer itself stays enabled, but its object is
    // inactive. With rb enabled again, rb must be the one left.
    a->SetActive(false);
    ASSERT_EQ(sys->Collect().items.size(), 1u);
    EXPECT_EQ(sys->Collect().items[0].renderer, rb);
}

TEST_F(RenderTest, MeshesByNameAndClearRefusalsOfBadNames) {
    // A name is a kind followed by its numbers, split by colons. The ring's second number is its
    // outer radius, so its width is 2 x 2.4 = 4.8.
    const eng::MeshPtr ring = eng::MeshLibrary::Get("ring:1.6:2.4:96");
    EXPECT_NEAR(ring->bounds.size.x, 4.8f, 1e-4f);
    EXPECT_NEAR(ring->bounds.size.z, 0.0f, 1e-6f) << "a flat annulus";
    EXPECT_EQ(eng::MeshLibrary::Get("ring:1.6:2.4:96"), ring) << "built once and shared";
    // The torus's second number is the radius of its tube, so its depth is 2 x 0.1 = 0.2.
    EXPECT_NEAR(eng::MeshLibrary::Get("torus:2:0.1:64:8")->bounds.size.z, 0.2f, 1e-4f);
    EXPECT_NEAR(eng::MeshLibrary::Get("box:1:2:3")->bounds.size.y, 2.0f, 1e-6f);
    // Three sides with four corners each and two caps with three each make 18. Sides and caps do
    // not share vertices, although their corners meet.
    EXPECT_EQ(eng::MeshLibrary::Get("prism:3")->vertices.size(), 3u * 4u + 2u * 3u);
    EXPECT_FALSE(eng::MeshLibrary::Get("key")->indices.empty());

    // In turn: an inner radius larger than the outer, a value that is not a number, an unknown
    // kind, and a box with one of its three sizes left out.
    for (const char* bad : {"ring:2:1", "ring:a:2", "blob", "box:1:2"}) {
        EXPECT_THROW(eng::MeshLibrary::Get(bad), std::invalid_argument) << bad;
    }
    const auto tree = nlohmann::json::parse(R"({"name": "Track", "components": [
        {"type": "MeshRenderer", "mesh": "ring:1.9:2.1:96", "materials": {"name": "TrackGrey", "color": "#808080"}}]})");
    GameObject* go = engine().scenes().BuildTree(tree, "track.json", nullptr, 0);
    auto* r = go->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // Hex 80 is 128, so each channel of the colour is 128 / 255, not exactly one half. The
    // materials entry is a single object here rather than a list.
    EXPECT_NEAR(r->sharedMaterial()->color.r, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(r->bounds().size.y, 4.2f, 1e-4f);

    const auto bad =
        nlohmann::json::parse(R"({"name": "X", "components": [{"type": "MeshRenderer", "mesh": "blob"}]})");
    try {
        // The same bad name met while building a tree must come out as a ContentError that still
        // names the mesh; any other exception type would escape this catch and fail the test.
        engine().scenes().BuildTree(bad, "bad.json", nullptr, 0);
        FAIL();
    } catch (const eng::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown mesh 'blob'"), std::string::npos) << e.what();
    }
}

TEST_F(RenderTest, CameraMapsWorldPointsToScreenPixelsAndBack) {
    // 1080 x 1920 portrait screen, camera 10 units in front of the ring looking along +z.
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({1, 0, -10});
    auto* cam = go->AddComponent<eng::Camera>();
    cam->SetOrthographicSize(5.0f);
    EXPECT_EQ(eng::Camera::main(), cam);
    struct Case {
        glm::vec3 world, screen;
    };
    // The orthographic size is half the height, so half the width is 5 x 1080 / 1920 = 2.8125
    // world units.
    const float halfWidth = 5.0f * 1080.0f / 1920.0f;
    // The camera stands at x = 1, so that x maps to the middle column, 540. In the last row half
    // of the half width adds 270 px, giving 810, and 2.5 of 5 units up adds 480, giving 1440. The
    // screen z is the distance in front of the camera: 2 - (-10) = 12 in the third row.
    const Case cases[] = {{{1, 0, 0}, {540, 960, 10}},
                          {{1, 5, 0}, {540, 1920, 10}},
                          {{1 - halfWidth, -5, 2}, {0, 0, 12}},
                          {{1 + halfWidth / 2, 2.5f, 0}, {810, 1440, 10}}};
    for (const Case& c : cases) {
        const glm::vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
        // The way back needs the depth in s.z; x and y alone would not say which point along the
        // view was meant.
        const glm::vec3 w = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(w, c.world), 0.0f, 1e-4f);
    }
    harness->backend().SetScreen({1000, 1000});
    Step();
    // On a square screen the half width is 5 as well, so the right edge lies at 1 + 5 = 6.
    EXPECT_NEAR(cam->WorldToScreenPoint({6, 0, 0}).x, 1000.0f, 1e-2f) << "width follows the backend's screen";
}
