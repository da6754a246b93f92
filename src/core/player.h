// The runner: circles the ring while a run is on, flips its model between the two lanes on
// every accepted tap, turns contacts into a loss or a key, blinks while immortal after a
// revive, emits its trail, and on the first level freezes the game before an obstacle.
#pragma once

#include "core/input_manager.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace tarvex {

class GameManager;
class RunnerImpact;

class Player : public eng::Component {
  public:
    enum class AnimationType { running = 0, die = 1, dance1 = 2, dance2 = 3 };

    eng::Ref<eng::Transform> playerModelTransform;
    eng::Ref<eng::SkinnedMeshRenderer> skinnedMeshRenderer;
    eng::Ref<eng::Animator> playerAnim;
    float timePerRound = 10.0f;  // seconds for one full circle of the ring
    eng::Ref<eng::Transform> checkObstaclePointTransform;
    eng::Ref<eng::ParticleSystem> trailParticle;
    eng::Ref<GameManager> gameManager;
    eng::Ref<RunnerImpact> runnerImpact;         // the hit's shake, flash, debris and knock-back (visual)
    static constexpr float timePerJump = 0.15f;  // seconds per flip, and the least between flips
    float lastTimeJump = 0.0f;                   // seconds of game time at the last accepted flip
    int totalColectedKey = 0;                    // keys collected in this run
    eng::Tween tweenRunning;
    bool isImmortal = false;
    bool isLevelGuide = false;
    bool isShowingGuideTap = false;
    float lastEmitTrailTime = 0.0f;                 // seconds of game time at the last trail burst
    glm::vec3 playerLobbyRot{0.0f, -90.0f, 0.0f};   // the model's local Euler degrees in the lobby
    glm::vec3 playerStoreRot{0.0f, -180.0f, 0.0f};  // the model's local Euler degrees in the store

    // The first-level guide: how far its ray looks ahead, and the world units it keeps between
    // the runner and an obstacle however long a frame is (more than a frame without a physics
    // step, under 0.02 s, carries the runner).
    static constexpr float guideRayLength = 0.1f;
    static constexpr float guideClearance = 0.03f;

    static void Describe(eng::TypeBuilder<Player>& t);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;

    void StartRun();
    void StopRun();
    void ActivateTouchControl();
    void DesactivateTouchControl();
    void DOOnTriggerEnter(eng::Collider& other);
    void SetAnimation(AnimationType animationType, bool isOn);
    void RevivePlayer();
    void FacingScreenLobby();
    void FacingScreenStore();
    void ReloadPlayerSkin();

  private:
    void OnTouchDown(TouchDirection direction);
    void SetGuideTapChangeLane(bool isActive);
    // The first-level guide's look ahead in a physics step: freezes the game when it sees an
    // obstacle.
    void CheckGuide();
    // World units along the track from the probe to the first obstacle within `reach`, or a
    // negative value: the guide's ray, and beyond its length more rays of that length from
    // the points the probe passes on its way round the ring.
    float GuideGapAhead(float reach) const;
    void EmitTrailParticle();
    eng::Routine IEImmortal(float duration);
    int touchSubscription_ = 0;
    eng::Tween flip_;             // the latest lane flip's move
    double movedAt_ = 0.0;        // game time up to which the ring rotation has moved the runner
    bool guideHoldsRun_ = false;  // the guide paused the ring rotation with its freeze
};

// Sits on the runner's collider and forwards its trigger contacts.
class PlayerCollisionDetection : public eng::Component {
  public:
    eng::Ref<Player> player;
    static void Describe(eng::TypeBuilder<PlayerCollisionDetection>& t) {
        t.Field("player", &PlayerCollisionDetection::player);
    }
    void OnTriggerEnter(eng::Collider& other) override {
        if (player) player->DOOnTriggerEnter(other);
    }
};

}  // namespace tarvex
