// EffectGetCoin: the world-space twin of EffectGetCoinUI. Its coin objects start together at
// the world position of a start object, spread outwards and fly to the end object's world
// position, without stagger or spin; the completion action runs timeAniExpand + timeAniBack
// seconds after the start, as the coins land. The component turns itself to face the camera
// when it is created.
//
// Spread modes as in EffectGetCoinUI, with E (maxDistanceExpand) in world units and the
// expand points listed in the scene. Restarting a running play drops the earlier play's
// completion action without running it.
//
// Depends on eng (camera, templates, routines, debug log) and the tweening library.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine.h"

namespace tarvex {

class EffectGetCoin : public eng::Component {
  public:
    enum class Type_Effect_Get_Coin : int32_t { DYNAMIC_EXPAND_POSITION = 0, STATIC_EXPAND_POSITION = 1 };

    eng::Template objImageTemplate;  // one coin object
    Type_Effect_Get_Coin typeEffectGetCoin = Type_Effect_Get_Coin::DYNAMIC_EXPAND_POSITION;
    int amountCoinElement = 10;                             // coins in DYNAMIC_EXPAND_POSITION
    std::vector<eng::Ref<eng::Transform>> listPointExpand;  // the expand points, as the scene sets them
    eng::Ref<eng::Transform> startObj;
    eng::Ref<eng::Transform> endObj;
    glm::vec3 startPos{0.0f};                             // world start of the running play
    glm::vec3 endPos{0.0f};                               // world end of the running play
    glm::vec3 scaleCoinElements{1.0f};                    // local scale given to every coin
    float maxDistanceExpand = 1.0f;                       // world units: the spread distance E
    float timeAniExpand = 0.8f;                           // seconds of the outward leg
    float timeAniBack = 1.2f;                             // seconds of the leg to the end point
    std::vector<eng::Ref<eng::GameObject>> listObjImage;  // the coin objects, made on creation
    eng::Callback<void()> OnComplete;                     // completion action of the running play

    static void Describe(eng::TypeBuilder<EffectGetCoin>& t);

    // On creation: makes the coins under this object, then faces the main camera.
    void Awake() override;

    // Starts a play (restarting a running one, whose completion action is dropped).
    void PlayEffect(eng::Callback<void()> onComplete);
    // Ends a running play at once without running its completion action.
    void StopEffect();
    bool isPlaying() const { return completion_.IsRunning(); }
    // Coins of a play: amountCoinElement (dynamic) or the number of expand points (static).
    int GetSizeOfEffectElement() const;

  private:
    void SpawnCoinImage();
    void ShowAni(int index, int count);
    void MoveBack(int index);
    void FinishAni(int index);
    eng::Routine IEWaitComplete(float seconds);

    eng::RoutineHandle completion_;
};

}  // namespace tarvex

template <>
struct eng::FieldCodec<tarvex::EffectGetCoin::Type_Effect_Get_Coin> {
    static void Read(tarvex::EffectGetCoin::Type_Effect_Get_Coin& v, ContentValue j, const LinkContext& c);
};
