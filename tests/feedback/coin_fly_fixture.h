// Test support for the coin-fly effects: a camera, a canvas with a coin container, start and
// end points, coin templates, effects configured before their creation hook runs, and a
// recorder of where every coin is in each frame on the virtual clock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/component_table.h"
#include "feedback/effect_get_coin.h"
#include "feedback/effect_get_coin_ui.h"
#include "support/engine_fixture.h"

namespace coin_fly_testing {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kEps = 1e-6;

// What one coin looked like at the end of one frame (after the tweens).
struct CoinSample {
    double t = 0.0;  // scaled game time of the frame
    glm::vec3 position{0.0f};
    float spin = 0.0f;  // local Euler z, degrees in [0, 360)
    bool shown = false;
};

// Starts a play from inside a frame (so that its time is a frame's time) and records every
// coin of the effect in every later frame.
class CoinWatch : public eng::Component {
  public:
    std::vector<eng::Ref<eng::GameObject>> coins;
    std::vector<std::vector<CoinSample>> samples;  // by coin, oldest first
    std::function<void()> playNext;                // run in the next Update, then cleared
    double playedAt = -1.0;                        // scaled time of the frame that ran playNext

    void Update() override {
        if (!playNext) return;
        std::function<void()> play = std::move(playNext);
        playNext = nullptr;
        playedAt = eng::Time::TimeAsDouble();
        play();
    }
    void LateUpdate() override {
        samples.resize(coins.size());
        for (size_t i = 0; i < coins.size(); ++i) {
            eng::GameObject* go = coins[i].Get();
            if (!go) continue;
            samples[i].push_back({eng::Time::TimeAsDouble(), go->transform()->position(),
                                  go->transform()->localEulerAngles().z, go->activeSelf()});
        }
    }
};

class CoinFlyTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        content.Write("templates/CoinImage.json", R"({"name": "CoinImage", "components": [
            {"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image", "raycastTarget": false}]})");
        content.Write("templates/CoinModel.json", R"({"name": "CoinModel", "position": [5, 5, 5]})");
        Make(RegisterGameComponents);
        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        camera = cam->AddComponent<eng::Camera>();
        camera->SetOrthographicSize(5.0f);
        canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        container = eng::CreateUIObject("Coins", canvas->transform());
        container->GetComponent<eng::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        container->GetComponent<eng::RectTransform>()->SetSizeDelta({0, 0});
        start = WorldPoint("Start", {0.0f, 0.0f, 0.0f});
        end = WorldPoint("End", {1.0f, 4.0f, 0.0f});
        watch = eng::GameObject::Create("CoinWatch")->AddComponent<CoinWatch>();
    }

    void SetScreen(glm::ivec2 s) {
        harness->backend().SetScreen(s);
        engine().input().SetScreen(s, 160.0f);
    }
    static eng::Transform* WorldPoint(const std::string& name, glm::vec3 at, eng::Transform* parent = nullptr) {
        eng::Transform* t = eng::GameObject::Create(name)->transform();
        if (parent) t->SetParent(parent, false);
        t->SetLocalPosition(at);
        return t;
    }
    // A plain object whose children, in order, are expand points at these positions.
    static eng::Transform* Points(const std::vector<glm::vec3>& at) {
        eng::Transform* box = eng::GameObject::Create("Points")->transform();
        for (size_t i = 0; i < at.size(); ++i) WorldPoint("Point" + std::to_string(i), at[i], box);
        return box;
    }
    glm::vec3 ScreenOf(const eng::Transform* t) const {
        return glm::vec3(glm::vec2(camera->WorldToScreenPoint(t->position())), 0.0f);
    }

    // An effect on a new object, its fields set by `setup` before its creation hook runs.
    eng::GameObject* Inactive(const std::string& name) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
    tarvex::EffectGetCoinUI* MakeUI(const std::function<void(tarvex::EffectGetCoinUI&)>& setup = nullptr) {
        eng::GameObject* go = Inactive("EffectGetCoinUI");
        auto* fx = go->AddComponent<tarvex::EffectGetCoinUI>();
        fx->mainCamera = camera;
        fx->coinTemplate = eng::Template::Load("CoinImage");
        fx->trfCoinContainer = container->transform();
        fx->startObj = start;
        fx->endObj = end;
        fx->maxDistanceExpand = 100.0f;
        fx->typeEffectGetCoin = tarvex::EffectGetCoinUI::Type_Effect_Get_Coin::DYNAMIC_EXPAND_POSITION;
        if (setup) setup(*fx);
        go->SetActive(true);
        watch->coins = fx->listCoinElement;
        return fx;
    }
    tarvex::EffectGetCoin* MakeWorld(const std::function<void(tarvex::EffectGetCoin&)>& setup = nullptr) {
        eng::GameObject* go = Inactive("EffectGetCoin");
        auto* fx = go->AddComponent<tarvex::EffectGetCoin>();
        fx->objImageTemplate = eng::Template::Load("CoinModel");
        fx->startObj = start;
        fx->endObj = end;
        if (setup) setup(*fx);
        go->SetActive(true);
        watch->coins = fx->listObjImage;
        return fx;
    }

    // Plays from inside the next frame; returns that frame's scaled time.
    double PlayNextFrame(const std::function<void()>& play) {
        watch->playNext = play;
        Step();
        return watch->playedAt;
    }

    // First frame time at which pred(sample) holds for the coin, or -1.
    double FirstTime(size_t coin, const std::function<bool(const CoinSample&)>& pred) const {
        for (const CoinSample& s : watch->samples.at(coin))
            if (pred(s)) return s.t;
        return -1.0;
    }
    // The sample farthest from `from`, by the larger of the x and y distances, among those
    // up to the scaled time `until`.
    CoinSample Farthest(size_t coin, glm::vec3 from, double until = 1e9) const {
        CoinSample best;
        float bestD = -1.0f;
        for (const CoinSample& s : watch->samples.at(coin)) {
            if (s.t > until) break;
            const glm::vec3 d = glm::abs(s.position - from);
            if (s.shown && std::max(d.x, d.y) > bestD) {
                bestD = std::max(d.x, d.y);
                best = s;
            }
        }
        return best;
    }
    int CoinsShown() const {
        int n = 0;
        for (const auto& c : watch->coins) n += c && c->activeSelf() ? 1 : 0;
        return n;
    }

    eng::Camera* camera = nullptr;
    eng::GameObject* canvas = nullptr;
    eng::GameObject* container = nullptr;
    eng::Transform* start = nullptr;
    eng::Transform* end = nullptr;
    CoinWatch* watch = nullptr;
};

}  // namespace coin_fly_testing
