/*
 * Fills the scene with a fixed load, so that each run starts from the same objects.
 * BuildBenchScene creates the camera and light first, then the meshes, the particles and the
 * canvas with its children. After that the scene drives itself: a BenchSpinner on each mesh turns
 * it, and one BenchCounter rewrites the score text, so that text changes on every update.
 */
#include "bench/desktop/bench_scene.h"

#include <cstdio>

namespace eng {

namespace {

// Turns its object and, for UI, bobs it: every object of the scene changes every frame.
class BenchSpinner : public Component {
  public:
    float speed = 90.0f;  // degrees per second
    // Scaling by the frame time keeps the turn rate independent of the frame rate: at speed 90, a
    // frame of 1/60 s turns 1.5 degrees about y and 0.75 about z.
    void Update() override { transform()->Rotate({0.0f, speed * Time::DeltaTime(), speed * 0.5f * Time::DeltaTime()}); }
};

// Gives its label a new string on every update, starting at "score 1". The text pointer must be
// set before the first Update, which uses it unchecked.
class BenchCounter : public Component {
  public:
    Text* text = nullptr;
    int frame = 0;
    void Update() override {
        char buf[32];
        std::snprintf(buf, sizeof buf, "score %d", ++frame);
        text->SetText(buf);
    }
};

}  // namespace

void BuildBenchScene(Engine& engine) {
    (void)engine;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -20});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(8.0f);
    camera->SetBackgroundColor(Color(0.12f, 0.14f, 0.2f));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();

    // 50 meshes of the shapes the game uses, each in its own colour.
    const char* shapes[] = {"box", "prism", "sphere", "key", "character"};
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("mesh" + std::to_string(i));
        // Five columns and ten rows, by integer division: i = 49 is column 4, row 9, at (4, 6.5).
        // The shape below also goes by i % 5, so each column shows a single shape.
        go->transform()->SetPosition(
            {-4.0f + static_cast<float>(i % 5) * 2.0f, -7.0f + static_cast<float>(i / 5) * 1.5f, 0});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = MeshLibrary::Get(shapes[i % 5]);
        const float h = static_cast<float>(i) / 50.0f;
        // Each mesh gets two materials of its own, so no two meshes share one.
        r->SetSharedMaterials({std::make_shared<Material>(Material{"a", Color(h, 1.0f - h, 0.5f)}),
                               std::make_shared<Material>(Material{"b", Color(1.0f - h, 0.4f, h)})});
        go->AddComponent<BenchSpinner>()->speed = 30.0f + static_cast<float>(i) * 3.0f;
    }

    // 200 live particles.
    GameObject* fx = GameObject::Create("confetti");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->startLifetime = {4.0f, 4.0f};
    ps->startSpeed = {1.0f, 3.0f};
    ps->startSize = {0.2f, 0.4f};
    // 50 a second over a lifetime of 4 s sustains the 200 of maxParticles; the Emit below starts
    // at that number instead of building up to it.
    ps->rateOverTime = 50.0f;
    ps->maxParticles = 200;
    ps->shape = ParticleShape::Sphere;
    ps->Emit(200);

    // A full screen of UI: a background, a grid of 60 images and 30 labels, a counter.
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    GameObject* bg = CreateUIObject("imgBackground", canvasGo->transform());
    bg->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    bg->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    bg->AddComponent<Image>()->SetColor(Color(0.0f, 0.0f, 0.0f, 0.2f));
    for (int i = 0; i < 60; ++i) {
        GameObject* go = CreateUIObject("img" + std::to_string(i), canvasGo->transform());
        auto* rt = go->GetComponent<RectTransform>();
        rt->SetSizeDelta({160, 120});
        // Six columns 180 apart leave gaps of 20 between images 160 wide; the last, i = 59, lands
        // at (450, 860).
        rt->SetAnchoredPosition(
            {-450.0f + static_cast<float>(i % 6) * 180.0f, -850.0f + static_cast<float>(i / 6) * 190.0f});
        auto* img = go->AddComponent<Image>();
        img->SetColor(Color(0.9f, 0.6f, 0.2f, 0.6f));
        img->SetType(ImageType::Filled);
        // The + 1 keeps every image partly visible: the amounts run from 0.1 to 1.0.
        img->SetFillAmount(static_cast<float>(i % 10 + 1) / 10.0f);
    }
    for (int i = 0; i < 30; ++i) {
        GameObject* go = CreateUIObject("txt" + std::to_string(i), canvasGo->transform());
        auto* rt = go->GetComponent<RectTransform>();
        rt->SetSizeDelta({340, 60});
        // Three columns and ten rows, from (-360, -880) to (360, 830).
        rt->SetAnchoredPosition(
            {-360.0f + static_cast<float>(i % 3) * 360.0f, -880.0f + static_cast<float>(i / 3) * 190.0f});
        auto* t = go->AddComponent<Text>();
        t->SetText("Level " + std::to_string(i + 1) + " coins " + std::to_string(100 * i));
        t->SetFontSize(36);
        t->SetAlignment(TextAnchor::MiddleCenter);
    }
    GameObject* counter = CreateUIObject("txtScore", canvasGo->transform());
    counter->GetComponent<RectTransform>()->SetSizeDelta({600, 120});
    counter->GetComponent<RectTransform>()->SetAnchoredPosition({0, 880});
    auto* score = counter->AddComponent<Text>();
    score->SetFontSize(80);
    score->SetBold(true);
    score->SetAlignment(TextAnchor::MiddleCenter);
    counter->AddComponent<BenchCounter>()->text = score;
}

}  // namespace eng
