/*
 * Runs a play as a chain of callbacks per coin: PlayEffect fixes the two screen points and calls
 * ShowAni, which places the coin and delays MoveOut according to its index; MoveOut's tween ends
 * in MoveBack, whose tween ends in FinishAni. Beside that chain, IEWaitComplete counts the play's
 * time and runs the completion action without asking the coins. The coin objects are made in Awake
 * and reused, so Awake must come before a play, and a count raised later is capped at the coins
 * already made.
 */
#include "feedback/effect_get_coin_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "feedback/coin_spread.h"
#include "platform/tween.h"
#include "util/tool_utils.h"

namespace tarvex {

namespace {

constexpr float kReferenceWidth = 1080.0f;  // pixels: screens narrower than this shrink E
constexpr float kSpinEnd = 1300.0f;         // degrees about z at the end of a coin's spin
constexpr float kSpinShortening = 0.05f;    // seconds: the spin ends this much before the flight

void NotNegative(float v, const eng::LinkContext& c) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected as
    // well.
    if (!(v >= 0.0f)) c.Fail("seconds, 0 or more");
}

}  // namespace

void EffectGetCoinUI::Describe(eng::TypeBuilder<EffectGetCoinUI>& t) {
    t.Field("mainCamera", &EffectGetCoinUI::mainCamera)
        .Field("coinTemplate", &EffectGetCoinUI::coinTemplate)
        .Field("trfCoinContainer", &EffectGetCoinUI::trfCoinContainer)
        .Field("typeEffectGetCoin", &EffectGetCoinUI::typeEffectGetCoin)
        .Field("amountCoinElement", &EffectGetCoinUI::amountCoinElement,
               [](int v, const eng::LinkContext& c) {
                   if (v < 0) c.Fail("a count of coins, 0 or more");
               })
        .Field("pointsContainer", &EffectGetCoinUI::pointsContainer)
        .Field("startObj", &EffectGetCoinUI::startObj)
        .Field("endObj", &EffectGetCoinUI::endObj)
        .Field("scaleCoinElements", &EffectGetCoinUI::scaleCoinElements)
        .Field("maxDistanceExpand", &EffectGetCoinUI::maxDistanceExpand)
        .Field("timeAniExpand", &EffectGetCoinUI::timeAniExpand, NotNegative)
        .Field("timeAniBack", &EffectGetCoinUI::timeAniBack, NotNegative)
        .Field("timeSpaceBetweenEachCoin", &EffectGetCoinUI::timeSpaceBetweenEachCoin, NotNegative);
}

void EffectGetCoinUI::Awake() {
    const float width = static_cast<float>(eng::GetInput().screenSize().x);
    // Changes the field itself, so running this twice would shrink the distance twice. On a screen
    // 720 pixels wide, 150 becomes 100.
    if (width < kReferenceWidth) maxDistanceExpand *= width / kReferenceWidth;
    listPointExpand.clear();
    if (pointsContainer)
        for (eng::Transform* point : pointsContainer->children()) listPointExpand.push_back(point);
    if (trfCoinContainer) trfCoinContainer->gameObject()->SetActive(false);
    // Has to follow the filling of listPointExpand: in the static mode the number of coins is the
    // size of that list.
    SpawnCoinImage();
}

int EffectGetCoinUI::GetSizeOfEffectElement() const {
    if (typeEffectGetCoin == Type_Effect_Get_Coin::STATIC_EXPAND_POSITION)
        return static_cast<int>(listPointExpand.size());
    return std::max(amountCoinElement, 0);
}

void EffectGetCoinUI::SpawnCoinImage() {
    const int count = GetSizeOfEffectElement();
    if (count > 0 && (!coinTemplate || !trfCoinContainer)) {
        eng::Debug::LogWarning("EffectGetCoinUI: " + gameObject()->Path() +
                               " has no coinTemplate or no trfCoinContainer; it plays without coins");
        return;
    }
    for (int i = 0; i < count; ++i) {
        eng::GameObject* coin = eng::Instantiate(coinTemplate, trfCoinContainer.Get());
        coin->SetActive(false);
        if (eng::RectTransform* rect = eng::GetRectTransform(coin))
            rect->SetSizeDelta(rect->sizeDelta() * random_.Range(0.75f, 1.1f));
        coin->transform()->SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(random_.Range(0, 360))});
        listCoinElement.push_back(coin);
    }
}

// The z of the result is 0 on each path, so the camera's depth value never reaches the coins'
// positions.
glm::vec3 EffectGetCoinUI::ScreenPointOf(const eng::Ref<eng::Transform>& obj) const {
    if (!obj) return glm::vec3(0.0f);
    // A UI object is on the screen already.
    if (auto* rect = obj->GetComponent<eng::RectTransform>()) return glm::vec3(rect->screenPosition(), 0.0f);
    // An assigned camera wins over the engine's main one. With neither, the world x and y are used
    // as if they were pixels.
    eng::Camera* cam = mainCamera ? mainCamera.Get() : eng::Camera::main();
    if (!cam) return glm::vec3(glm::vec2(obj->position()), 0.0f);
    return glm::vec3(glm::vec2(cam->WorldToScreenPoint(obj->position())), 0.0f);
}

void EffectGetCoinUI::PlayEffect(eng::Callback<void()> onComplete) {
    // Taken out before it runs: the action may start this effect again.
    if (OnComplete) {
        eng::Callback<void()> pending = std::move(OnComplete);
        OnComplete = nullptr;
        pending();
    }
    if (trfCoinContainer) trfCoinContainer->gameObject()->SetActive(true);
    // Must come before the new coins and the new wait are started, because it hides the coins and
    // stops this component's coroutines.
    StopEffect();
    startPos = ScreenPointOf(startObj);
    endPos = ScreenPointOf(endObj);
    // The smaller of the two sizes keeps index valid for listCoinElement, and in the static mode
    // for listPointExpand too. With no coins the completion wait below still runs.
    const int count = std::min(GetSizeOfEffectElement(), static_cast<int>(listCoinElement.size()));
    for (int i = 0; i < count; ++i) ShowAni(i, count);
    completion_ = StartCoroutine(IEWaitComplete(timeAniExpand + timeAniBack));
    OnComplete = std::move(onComplete);
}

void EffectGetCoinUI::ShowAni(int index, int count) {
    eng::GameObject* coin = listCoinElement[static_cast<size_t>(index)].Get();
    if (!coin) return;
    eng::Transform* trf = coin->transform();
    // The coin appears short of its expand distance: with a maximum of 100, the last coin of
    // several appears at 80 along each axis and expands to 100 in the dynamic mode. The signs are
    // drawn anew for the expand point, so the coin may cross to another side of the start.
    const float first = CoinSpread::FirstDistance(index, count, maxDistanceExpand);
    trf->SetPosition(startPos +
                     glm::vec3(CoinSpread::RandomSign(random_) * first, CoinSpread::RandomSign(random_) * first, 0.0f));
    coin->SetActive(true);

    glm::vec3 expandPos = startPos;
    if (typeEffectGetCoin == Type_Effect_Get_Coin::STATIC_EXPAND_POSITION) {
        const eng::Ref<eng::Transform>& point = listPointExpand[static_cast<size_t>(index)];
        // The point's position acts as a multiplier of the distance: a point at (0.5, -1, 0) with
        // a distance of 200 sends the coin 100 right of and 200 below the start. A missing point
        // leaves the target at the start.
        if (point) expandPos = startPos + maxDistanceExpand * point->position();
    } else {
        const float f = CoinSpread::ExpandDistance(index, count, maxDistanceExpand);
        expandPos =
            startPos + glm::vec3(CoinSpread::RandomSign(random_) * f, CoinSpread::RandomSign(random_) * f, 0.0f);
    }

    // The spin has no target (it is driven through a getter and a setter), so stopping the
    // effect leaves it running on the hidden coin until its end.
    trf->SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(random_.Range(0, 360))});
    eng::Ref<eng::Transform> spun(trf);
    eng::DOValue<glm::vec3>([spun] { return spun ? spun->localEulerAngles() : glm::vec3(0.0f); },
                            [spun](glm::vec3 euler) {
                                if (spun) spun->SetLocalEulerAngles(euler);
                            },
                            glm::vec3(0.0f, 0.0f, kSpinEnd), timeAniExpand + timeAniBack - kSpinShortening)
        .SetEase(eng::Ease::Linear);

    eng::Ref<EffectGetCoinUI> self(this);
    ToolUtils::DelayFunction(
        this,
        [self, index, count, expandPos] {
            // The delay may outlast this component, so the Ref is tested before use; the tween
            // callbacks below follow the same pattern.
            if (self) self->MoveOut(index, count, expandPos);
        },
        static_cast<float>(index) * timeSpaceBetweenEachCoin);
}

void EffectGetCoinUI::MoveOut(int index, int count, glm::vec3 expandPos) {
    eng::GameObject* coin = listCoinElement[static_cast<size_t>(index)].Get();
    if (!coin) return;
    eng::Ref<EffectGetCoinUI> self(this);
    eng::DOMove(coin->transform(), expandPos, timeAniExpand).OnComplete([self, index, count] {
        if (self) self->MoveBack(index, count);
    });
}

void EffectGetCoinUI::MoveBack(int index, int count) {
    eng::GameObject* coin = listCoinElement[static_cast<size_t>(index)].Get();
    if (!coin) return;
    eng::Ref<EffectGetCoinUI> self(this);
    // endPos was fixed when the play began, so an end object that moves during the flight is not
    // followed.
    eng::DOMove(coin->transform(), endPos, timeAniBack).OnComplete([self, index, count] {
        if (self) self->FinishAni(index, count);
    });
}

void EffectGetCoinUI::FinishAni(int index, int count) {
    if (eng::GameObject* coin = listCoinElement[static_cast<size_t>(index)].Get()) coin->SetActive(false);
    // The last index sets off last, and both legs take the same time for each coin, so hiding the
    // container here does not cut off an earlier coin.
    if (index == count - 1 && trfCoinContainer) trfCoinContainer->gameObject()->SetActive(false);
}

void EffectGetCoinUI::StopEffect() {
    for (const eng::Ref<eng::GameObject>& coin : listCoinElement) {
        if (!coin) continue;
        // Moves are found by their target, the coin's transform, so this reaches the outward leg
        // and the return leg alike.
        eng::Tweens::Kill(coin->transform());
        coin->SetActive(false);
    }
    // The completion wait and the staggered starts still pending.
    StopAllCoroutines();
}

eng::Routine EffectGetCoinUI::IEWaitComplete(float seconds) {
    // The stagger is not part of this time: with legs of 0.8 and 1.2 seconds the action runs at
    // about 2 seconds, while coin 9 at a spacing of 0.05 lands at about 2.45.
    co_await eng::WaitForSeconds(seconds);
    // Cleared before it runs, so that the next play finds nothing pending (and an action that
    // plays this effect again keeps its own completion).
    if (OnComplete) {
        eng::Callback<void()> action = std::move(OnComplete);
        OnComplete = nullptr;
        action();
    }
}

}  // namespace tarvex

void eng::FieldCodec<tarvex::EffectGetCoinUI::Type_Effect_Get_Coin>::Read(
    tarvex::EffectGetCoinUI::Type_Effect_Get_Coin& v, ContentValue j, const LinkContext& c) {
    v = static_cast<tarvex::EffectGetCoinUI::Type_Effect_Get_Coin>(tarvex::CoinSpread::ReadMode(j, c));
}
