/*
 * Flies a set of coins out from a start point and on to an end point. Awake makes the coins once
 * and hides them, and each play uses them again. For each coin, ShowAni, MoveBack and FinishAni
 * follow one another through tween completions, while a separate timed coroutine reports the end
 * of the whole effect. StopEffect ends both, and PlayEffect calls it first so that plays never
 * overlap.
 */
#include "feedback/effect_get_coin.h"

#include <algorithm>
#include <string>

#include "feedback/coin_spread.h"
#include "platform/tween.h"

namespace tarvex {

namespace {

void NotNegative(float v, const eng::LinkContext& c) {
    // Negated so that NaN is refused as well; zero is allowed.
    if (!(v >= 0.0f)) c.Fail("seconds, 0 or more");
}

}  // namespace

void EffectGetCoin::Describe(eng::TypeBuilder<EffectGetCoin>& t) {
    t.Field("objImageTemplate", &EffectGetCoin::objImageTemplate)
        .Field("typeEffectGetCoin", &EffectGetCoin::typeEffectGetCoin)
        .Field("amountCoinElement", &EffectGetCoin::amountCoinElement,
               [](int v, const eng::LinkContext& c) {
                   if (v < 0) c.Fail("a count of coins, 0 or more");
               })
        .Field("listPointExpand", &EffectGetCoin::listPointExpand)
        .Field("startObj", &EffectGetCoin::startObj)
        .Field("endObj", &EffectGetCoin::endObj)
        .Field("scaleCoinElements", &EffectGetCoin::scaleCoinElements)
        .Field("maxDistanceExpand", &EffectGetCoin::maxDistanceExpand)
        .Field("timeAniExpand", &EffectGetCoin::timeAniExpand, NotNegative)
        .Field("timeAniBack", &EffectGetCoin::timeAniBack, NotNegative);
}

void EffectGetCoin::Awake() {
    SpawnCoinImage();
    // The coins are children by now, so turning this object to match the camera turns them with
    // it.
    if (eng::Camera* cam = eng::Camera::main()) transform()->SetRotation(cam->transform()->rotation());
}

// The static mode has one coin for each expand point and ignores amountCoinElement; the dynamic
// mode uses that amount, with a negative one counted as 0.
int EffectGetCoin::GetSizeOfEffectElement() const {
    if (typeEffectGetCoin == Type_Effect_Get_Coin::STATIC_EXPAND_POSITION)
        return static_cast<int>(listPointExpand.size());
    return std::max(amountCoinElement, 0);
}

void EffectGetCoin::SpawnCoinImage() {
    const int count = GetSizeOfEffectElement();
    if (count > 0 && !objImageTemplate) {
        eng::Debug::LogWarning("EffectGetCoin: " + gameObject()->Path() +
                               " has no objImageTemplate; it plays without coins");
        return;
    }
    for (int i = 0; i < count; ++i) {
        eng::GameObject* coin = eng::Instantiate(objImageTemplate);
        coin->transform()->SetParent(transform(), true);
        coin->SetActive(false);
        // Set after the parenting, since a local scale is relative to the parent.
        coin->transform()->SetLocalScale(scaleCoinElements);
        listObjImage.push_back(coin);
    }
}

void EffectGetCoin::PlayEffect(eng::Callback<void()> onComplete) {
    StopEffect();  // a pending completion action of an earlier play is dropped here
    startPos = startObj ? startObj->position() : glm::vec3(0.0f);
    endPos = endObj ? endObj->position() : glm::vec3(0.0f);
    // The coins were made for the mode in force at Awake, and the mode may have changed since.
    // With 5 coins made from 5 points, a later dynamic play asking for 10 still uses 5. The limit
    // keeps every index within the coin list and, in static mode, within the point list.
    const int count = std::min(GetSizeOfEffectElement(), static_cast<int>(listObjImage.size()));
    for (int i = 0; i < count; ++i) ShowAni(i, count);
    // The end is timed, not counted from landings, so it also comes when there are no coins. With
    // 0.5 and 0.7 seconds it would come after 1.2.
    completion_ = StartCoroutine(IEWaitComplete(timeAniExpand + timeAniBack));
    OnComplete = std::move(onComplete);
}

void EffectGetCoin::ShowAni(int index, int count) {
    eng::GameObject* coin = listObjImage[static_cast<size_t>(index)].Get();
    if (!coin) return;
    coin->transform()->SetPosition(startPos);
    coin->SetActive(true);
    // Stays at the start point if the expand point is missing; the coin then waits there for the
    // expand time.
    glm::vec3 expandPos = startPos;
    if (typeEffectGetCoin == Type_Effect_Get_Coin::STATIC_EXPAND_POSITION) {
        const eng::Ref<eng::Transform>& point = listPointExpand[static_cast<size_t>(index)];
        // The point's position serves as an offset, not a place: (0.5, 1, 0) with a maximum of 2
        // moves the coin by (1, 2, 0).
        if (point) expandPos = startPos + maxDistanceExpand * point->position();
    } else {
        const float f = CoinSpread::ExpandDistance(index, count, maxDistanceExpand);
        // Each axis draws its own sign, so a coin heads for one of four diagonals. The distance
        // holds for each axis: 0.3 on both is about 0.42 from the start.
        expandPos = startPos + glm::vec3(CoinSpread::RandomSign() * f, CoinSpread::RandomSign() * f, 0.0f);
    }
    eng::Ref<EffectGetCoin> self(this);
    eng::DOMove(coin->transform(), expandPos, timeAniExpand).OnComplete([self, index] {
        // The tween may outlast this component, so the reference is tested before the next leg
        // begins.
        if (self) self->MoveBack(index);
    });
}

void EffectGetCoin::MoveBack(int index) {
    eng::GameObject* coin = listObjImage[static_cast<size_t>(index)].Get();
    if (!coin) return;
    eng::Debug::Log("moveback " + std::to_string(index));
    eng::Ref<EffectGetCoin> self(this);
    eng::DOMove(coin->transform(), endPos, timeAniBack).OnComplete([self, index] {
        if (self) self->FinishAni(index);
    });
}

void EffectGetCoin::FinishAni(int index) {
    // Hidden rather than destroyed, so the next play can use it again.
    if (eng::GameObject* coin = listObjImage[static_cast<size_t>(index)].Get()) coin->SetActive(false);
}

void EffectGetCoin::StopEffect() {
    for (const eng::Ref<eng::GameObject>& coin : listObjImage) {
        if (!coin) continue;
        // The tween is ended before the coin is hidden, so that an old flight cannot go on moving
        // it during the next play.
        eng::Tweens::Kill(coin->transform());
        coin->SetActive(false);
    }
    // Also stops the completion wait, so a stopped play does not run its action.
    StopAllCoroutines();
}

eng::Routine EffectGetCoin::IEWaitComplete(float seconds) {
    co_await eng::WaitForSeconds(seconds);
    if (OnComplete) {
        // A copy: the action may start this effect again, which replaces OnComplete.
        const eng::Callback<void()> action = OnComplete;
        action();
    }
}

}  // namespace tarvex

void eng::FieldCodec<tarvex::EffectGetCoin::Type_Effect_Get_Coin>::Read(tarvex::EffectGetCoin::Type_Effect_Get_Coin& v,
                                                                        ContentValue j, const LinkContext& c) {
    // ReadMode returns only 0 or 1, so the cast relies on the enum numbering dynamic as 0 and
    // static as 1.
    v = static_cast<tarvex::EffectGetCoin::Type_Effect_Get_Coin>(tarvex::CoinSpread::ReadMode(j, c));
}
