// EffectGetCoinUI: a burst of coin images on the UI. The coins appear around the screen point
// of a start object, spread outwards, fly one after the other (a fixed stagger) to the screen
// point of an end object while spinning, and vanish; a completion action runs a fixed
// outward-plus-return time after the start. The effects pool plays several of these.
//
// Spread modes: DYNAMIC_EXPAND_POSITION places coin i of n = amountCoinElement at
// 0.3 E + 0.7 E x i / (n - 1) along x and y from the start, with random signs;
// STATIC_EXPAND_POSITION sends coin i to start + E x (world position of expand point i), one
// coin per child of pointsContainer. E, maxDistanceExpand, is in screen pixels and shrinks
// with screens narrower than 1080 pixels. A single coin is placed as the first coin of any row.
//
// The start and end objects may be world objects (turned into screen points by the camera) or
// UI objects (their rectangles' screen points). The coins' random sizes, angles and signs
// come from the effect's own generator, so that playing one never moves the game's own
// random draws.
//
// Restarting a running play first runs the earlier play's completion action at once. Stopping
// kills the coins' moves and hides them; their spin (a tween without a target) runs on to its
// end, and the container stays shown until a later play's last coin lands.
//
// Depends on eng (camera, templates, UI objects, routines), the tweening library and
// ToolUtils::DelayFunction (the stagger). The container must be under a screen-overlay
// canvas, whose node positions are screen pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine.h"

namespace tarvex {

class EffectGetCoinUI : public eng::Component {
  public:
    enum class Type_Effect_Get_Coin : int32_t { DYNAMIC_EXPAND_POSITION = 0, STATIC_EXPAND_POSITION = 1 };

    eng::Ref<eng::Camera> mainCamera;           // turns the start and end objects into screen points
    eng::Template coinTemplate;                 // one coin image (a UI rectangle)
    eng::Ref<eng::Transform> trfCoinContainer;  // holds the coin images; hidden while idle
    Type_Effect_Get_Coin typeEffectGetCoin = Type_Effect_Get_Coin::STATIC_EXPAND_POSITION;
    int amountCoinElement = 10;                             // coins in DYNAMIC_EXPAND_POSITION
    eng::Ref<eng::Transform> pointsContainer;               // its children are the expand points
    std::vector<eng::Ref<eng::Transform>> listPointExpand;  // rebuilt from pointsContainer on creation
    eng::Ref<eng::Transform> startObj;                      // set by the effects pool before each play
    eng::Ref<eng::Transform> endObj;
    glm::vec3 startPos{0.0f};                                // screen pixels: startObj at play time, z 0
    glm::vec3 endPos{0.0f};                                  // screen pixels: endObj at play time, z 0
    glm::vec3 scaleCoinElements{1.0f};                       // kept for the world-space twin; not read here
    float maxDistanceExpand = 1.0f;                          // pixels: the spread distance E
    float timeAniExpand = 0.8f;                              // seconds of the outward leg
    float timeAniBack = 1.2f;                                // seconds of the leg to the end point
    float timeSpaceBetweenEachCoin = 0.05f;                  // seconds between consecutive coins' starts
    std::vector<eng::Ref<eng::GameObject>> listCoinElement;  // the coin images, made on creation
    eng::Callback<void()> OnComplete;                        // completion action of the running play

    static void Describe(eng::TypeBuilder<EffectGetCoinUI>& t);

    // On creation: scales E to a narrow screen, rebuilds the expand points, hides the
    // container and makes the coins.
    void Awake() override;

    // Starts a play (restarting a running one); OnComplete runs timeAniExpand + timeAniBack
    // seconds of scaled game time later. An earlier play's pending action runs first, at once.
    void PlayEffect(eng::Callback<void()> onComplete);
    // Ends a running play at once without running its completion action.
    void StopEffect();
    // The completion wait of a play is under way.
    bool isPlaying() const { return completion_.IsRunning(); }
    // Coins of a play: amountCoinElement (dynamic) or the number of expand points (static).
    int GetSizeOfEffectElement() const;

  private:
    void SpawnCoinImage();
    void ShowAni(int index, int count);
    void MoveOut(int index, int count, glm::vec3 expandPos);
    void MoveBack(int index, int count);
    void FinishAni(int index, int count);
    glm::vec3 ScreenPointOf(const eng::Ref<eng::Transform>& obj) const;
    eng::Routine IEWaitComplete(float seconds);

    eng::RoutineHandle completion_;
    eng::RandomSource random_;  // the coins' looks only
};

}  // namespace tarvex

template <>
struct eng::FieldCodec<tarvex::EffectGetCoinUI::Type_Effect_Get_Coin> {
    static void Read(tarvex::EffectGetCoinUI::Type_Effect_Get_Coin& v, ContentValue j, const LinkContext& c);
};
