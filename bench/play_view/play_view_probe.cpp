// Play-view probe: plays a level headless with the autopilot on a screen of a given size and
// reports, from the real camera and the real HUD layout, how early each obstacle is seen:
// the time from its first full appearance in view (wholly on the screen, clear of the HUD's
// level line and key row and of the banner) to the moment the runner reaches it (the
// runner's collider touching the obstacle's, were both on one lane). Also the key's size on
// the screen and its narrowest width while it swings, and where the ring lies on the screen
// (for bench/play_view/contrast.py).
//
//   tarvex_play_view --level 110 --screen 540x960
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/component_table.h"
#include "app/game_options.h"
#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/object_base.h"
#include "core/player.h"
#include "core/spawn_manager.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/headless/harness.h"

using namespace tarvex;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kContact = 0.12f;        // world units: runner collider 0.05 + obstacle 0.07
const glm::vec2 kBanner{320.0f, 60.0f};  // pixels of the banner at the bottom centre (160 dpi)

struct Seen {
    double visibleSince = -1.0;  // game time it last came fully into view; -1 = not in view
    bool inViewAtStart = false;
    bool done = false;
};

bool Overlaps(glm::vec2 c, float r, const eng::Rect& b) {
    return c.x + r > b.x && c.x - r < b.x + b.width && c.y + r > b.y && c.y - r < b.y + b.height;
}

float ScreenRadius(const eng::Camera* cam, const ObjectBase* o, glm::vec2 centre) {
    float r = 0.0f;
    const eng::GameObject* shown = o->trfRim ? o->trfRim->gameObject() : o->goObstacle.Get();
    auto grow = [&](const eng::GameObject* go) {
        if (const auto* rend = go->GetComponent<eng::Renderer>()) {
            const eng::Bounds b = rend->bounds();
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 p =
                    b.center + b.size * 0.5f * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
                r = std::max(r, glm::length(glm::vec2(cam->WorldToScreenPoint(p)) - centre));
            }
        }
    };
    grow(shown);
    for (int i = 0; i < shown->transform()->childCount(); ++i) grow(shown->transform()->GetChild(i)->gameObject());
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int level = 10, w = 540, h = 960;
    double seconds = 25.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--level") level = std::atoi(v.c_str());
        if (a == "--screen") std::sscanf(v.c_str(), "%dx%d", &w, &h);
        if (a == "--seconds") seconds = std::atof(v.c_str());
    }
    eng::HarnessOptions ho;
    ho.screen = {w, h};
    ho.registerComponents = RegisterGameComponents;
    eng::Harness harness(ho);
    harness.engine().AttachServices();
    GameOptions options;
    options.playNow = true;
    options.level = level;
    options.bot = true;
    options.settings.push_back({"RATE_ME_NEVER_SHOW", 1});
    ApplyGameOptions(harness.engine(), options);
    harness.LoadScene(0);

    std::map<const ObjectBase*, Seen> seen;
    std::vector<double> leads;
    double keyMost = 0.0, keyLeast = 1e9, keyWidthMost = 0.0;
    bool ringShown = false;
    const double frame = harness.frameTime();
    for (double t = 0.0; t < seconds; t += frame) {
        harness.Step();
        auto* gm = eng::GameObject::FindObjectOfType<GameManager>(true);
        auto* cm = eng::GameObject::FindObjectOfType<CameraManager>(true);
        auto* sm = eng::GameObject::FindObjectOfType<SpawnManager>(true);
        if (!gm || !cm || !sm || !cm->cam) continue;
        if (gm->isGameOver) break;
        if (!gm->isPlayingGame) continue;
        const eng::Camera* cam = cm->cam.Get();
        const glm::vec3 runner = cm->RunnerPoint();
        const float runnerAngle = std::atan2(runner.y, runner.x);
        if (!ringShown && cm->leadWeight() > 0.999f) {
            const glm::vec3 c = cam->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
            const glm::vec3 e =
                cam->WorldToScreenPoint({2.0f * std::cos(runnerAngle), 2.0f * std::sin(runnerAngle), 0.0f});
            std::printf("ring: centre %.1f %.1f (pixels from the top left) radius %.1f px per 2 units\n", c.x,
                        static_cast<float>(h) - c.y, glm::length(glm::vec2(e - c)));
            ringShown = true;
        }
        // The HUD's level line (the width its text takes: the key row's) and its key row.
        std::vector<eng::Rect> blocked;
        const eng::Rect screenBanner{(static_cast<float>(w) - kBanner.x) * 0.5f, 0.0f, kBanner.x, kBanner.y};
        blocked.push_back(screenBanner);
        for (const char* path : {"Canvas/UIGamePlay/Keys", "Canvas/UIGamePlay/txtLevel"})
            if (eng::GameObject* go = eng::GameObject::Find(path))
                if (auto* rt = go->GetComponent<eng::RectTransform>()) blocked.push_back(rt->screenRect());
        if (blocked.size() == 3) {
            blocked[2].x = blocked[1].x;
            blocked[2].width = blocked[1].width;
        }
        for (const eng::Ref<ObjectBase>& ref : sm->listObjectBase) {
            const ObjectBase* o = ref.Get();
            if (!o || !o->gameObject()->activeInHierarchy() || !o->goObstacle) continue;
            const glm::vec3 body = o->goObstacle->transform()->position();
            const glm::vec2 c = glm::vec2(cam->WorldToScreenPoint(body));
            const float r = ScreenRadius(cam, o, c);
            if (o->spawnedAs.type == ObjectType::Key) {
                // The key's size: its model's extent on the screen, and across its swing axis.
                const auto* key = static_cast<const Key*>(o);
                if (key->trfModelHolder) {
                    float across = 0.0f, along = 0.0f;
                    const glm::vec3 axis = glm::normalize(key->trfModelHolder->rotation() * glm::vec3(0, 0, 1));
                    const glm::vec2 axisScreen =
                        glm::normalize(glm::vec2(cam->WorldToScreenPoint(body + axis * 0.1f)) - c);
                    const glm::vec2 normal{-axisScreen.y, axisScreen.x};
                    eng::Transform* mesh = key->trfModelHolder->Find("Face/Mesh");
                    if (const auto* rend = mesh ? mesh->gameObject()->GetComponent<eng::Renderer>() : nullptr) {
                        const eng::MeshPtr m = rend->drawnMesh();
                        float lo = 1e9f, hi = -1e9f, lo2 = 1e9f, hi2 = -1e9f;
                        for (const glm::vec3& v : m->vertices) {
                            const glm::vec2 s = glm::vec2(cam->WorldToScreenPoint(mesh->TransformPoint(v))) - c;
                            lo = std::min(lo, glm::dot(s, normal));
                            hi = std::max(hi, glm::dot(s, normal));
                            lo2 = std::min(lo2, glm::dot(s, axisScreen));
                            hi2 = std::max(hi2, glm::dot(s, axisScreen));
                        }
                        across = hi - lo;
                        along = hi2 - lo2;
                        keyMost = std::max<double>(keyMost, std::max(across, along));
                        keyLeast = std::min<double>(keyLeast, across);
                        keyWidthMost = std::max<double>(keyWidthMost, across);
                    }
                }
                continue;
            }
            bool visible =
                c.x - r >= 0 && c.y - r >= 0 && c.x + r <= static_cast<float>(w) && c.y + r <= static_cast<float>(h);
            for (const eng::Rect& b : blocked) visible = visible && !Overlaps(c, r, b);
            Seen& s = seen[o];
            if (s.done) continue;
            const double now = eng::Time::TimeAsDouble();
            if (visible && s.visibleSince < 0) {
                s.visibleSince = now;
                // In view from its spawn (the run's first frame): how early is the level's placement.
                s.inViewAtStart = cm->leadWeight() < 0.999f || now - o->spawnTime < 0.05;
            }
            if (!visible) s.visibleSince = -1.0;
            // How far ahead along the ring the runner has still to go to touch it.
            float gap = std::fmod(runnerAngle - std::atan2(body.y, body.x) + 4.0f * kPi, 2.0f * kPi);
            const float radius = glm::length(glm::vec2(body));
            if (gap * radius <= kContact + 0.002f && gap < kPi) {
                s.done = true;
                if (s.visibleSince >= 0 && s.inViewAtStart) {
                    std::printf("obstacle %s at %.1f deg: in view from its spawn, %.2f s before contact\n",
                                ObjectTypeName(o->spawnedAs.type), o->spawnedAs.angleSpawn, now - s.visibleSince);
                } else if (s.visibleSince >= 0) {
                    leads.push_back(now - s.visibleSince);
                    std::printf("obstacle %s at %.1f deg: in view %.2f s before contact\n",
                                ObjectTypeName(o->spawnedAs.type), o->spawnedAs.angleSpawn, now - s.visibleSince);
                } else if (s.visibleSince < 0) {
                    leads.push_back(0.0);
                    std::printf("obstacle %s at %.1f deg: NOT in view at contact\n", ObjectTypeName(o->spawnedAs.type),
                                o->spawnedAs.angleSpawn);
                }
            }
        }
    }
    std::sort(leads.begin(), leads.end());
    if (!leads.empty())
        std::printf(
            "level %d %dx%d: %zu obstacles came into view and were reached; in view before contact: least %.2f s, "
            "median %.2f s\n",
            level, w, h, leads.size(), leads.front(), leads[leads.size() / 2]);
    if (keyMost > 0.0)
        std::printf("key: %.0f px long at most; across its swing axis %.0f px at most, %.0f px at least (%.0f %%)\n",
                    keyMost, keyWidthMost, keyLeast, 100.0 * keyLeast / keyWidthMost);
    return 0;
}
