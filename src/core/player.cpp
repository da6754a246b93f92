#include "core/player.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/object_base.h"
#include "economy/skin_manager.h"
#include "feedback/audio_controller.h"
#include "feedback/effect_manager.h"
#include "feedback/runner_impact.h"
#include "screens/ui_game_play.h"
#include "screens/ui_manager.h"

namespace tarvex {

namespace {
const char* AnimationName(Player::AnimationType t) {
    switch (t) {
        case Player::AnimationType::running:
            return "running";
        case Player::AnimationType::die:
            return "die";
        case Player::AnimationType::dance1:
            return "dance1";
        case Player::AnimationType::dance2:
            return "dance2";
    }
    // Reached only by a value outside the enum, which falls back to the running name.
    return "running";
}

void Play(SoundFX fx) { audio::PlayOneHit(fx); }

// Gives null when any link to the HUD is missing, so callers test the result before use.
UIGamePlay* Hud(GameManager* gm) { return gm && gm->uiManager ? gm->uiManager->uiGamePlay.Get() : nullptr; }
}  // namespace

void Player::Describe(eng::TypeBuilder<Player>& t) {
    t.Field("playerModelTransform", &Player::playerModelTransform)
        .Field("skinnedMeshRenderer", &Player::skinnedMeshRenderer)
        .Field("playerAnim", &Player::playerAnim)
        .Field("timePerRound", &Player::timePerRound)
        .Field("checkObstaclePointTransform", &Player::checkObstaclePointTransform)
        .Field("trailParticle", &Player::trailParticle)
        .Field("runnerImpact", &Player::runnerImpact)
        .Field("playerLobbyRot", &Player::playerLobbyRot)
        .Field("playerStoreRot", &Player::playerStoreRot);
}

// Looks the manager up here because Describe does not register it as a field.
void Player::Awake() {
    gameManager = eng::GameObject::FindObjectOfType<GameManager>(true);
    totalColectedKey = 0;
}

void Player::Start() { ReloadPlayerSkin(); }

void Player::OnDisable() { DesactivateTouchControl(); }

void Player::StartRun() {
    // A tween paused by StopRun resumes from its current angle, so a revived runner goes on from
    // where it stopped. A new one turns at a steady 360 / 10 = 36 degrees per second by default.
    if (tweenRunning.IsActive()) {
        tweenRunning.Play();
    } else {
        tweenRunning = eng::DORotate(transform(), {0.0f, 0.0f, -360.0f}, timePerRound, eng::RotateMode::FastBeyond360)
                           .SetEase(eng::Ease::Linear)
                           .SetLoops(-1, eng::LoopType::Incremental);
    }
    SetAnimation(AnimationType::running, true);
    isLevelGuide = gameManager && gameManager->levelManager && gameManager->levelManager->currentLevel == 0;
    // Passing the flag also hides the guide on every level but the first.
    if (UIGamePlay* hud = Hud(gameManager.Get()); hud && hud->goGuide) hud->goGuide->SetActive(isLevelGuide);
}

void Player::StopRun() {
    if (tweenRunning.IsActive()) tweenRunning.Pause();
    SetAnimation(AnimationType::running, false);
}

void Player::ActivateTouchControl() {
    // Zero means not subscribed. Without this test a second call would register another handler
    // and lose the first one's id, and one tap would reach OnTouchDown twice.
    if (touchSubscription_) return;
    eng::Ref<Player> self(this);
    touchSubscription_ = InputManager::OnTouchedDown.Subscribe([self](TouchDirection d) {
        if (self) self->OnTouchDown(d);
    });
}

void Player::DesactivateTouchControl() {
    if (!touchSubscription_) return;
    InputManager::OnTouchedDown.Unsubscribe(touchSubscription_);
    touchSubscription_ = 0;
}

void Player::OnTouchDown(TouchDirection /*direction*/) {
    const float now = eng::Time::time();
    if (!(now - lastTimeJump > timePerJump) || !gameManager || gameManager->isGameOver) return;
    if (isShowingGuideTap) SetGuideTapChangeLane(false);
    if (playerModelTransform) {
        eng::Transform* model = playerModelTransform.Get();
        const glm::vec3 p = model->localPosition();
        const bool toLower = p.y > 0.0f;
        const float targetY = toLower ? -gameManager->jumpWidth : gameManager->jumpWidth;
        const float targetZ = toLower ? 0.0f : 180.0f;
        const glm::vec3 e = model->localEulerAngles();
        flip_ = eng::DOLocalMove(model, {p.x, targetY, p.z}, timePerJump);
        eng::DOLocalRotate(model, {e.x, e.y, targetZ}, timePerJump, eng::RotateMode::Fast);
    }
    lastTimeJump = now;
    Play(SoundFX::Touch);
}

void Player::DOOnTriggerEnter(eng::Collider& other) {
    if (!gameManager || gameManager->isGameOver) return;
    eng::GameObject* go = other.gameObject();
    if (eng::TraceEnabled()) eng::Trace("contact", {{"tag", go->tag()}});
    if (go->CompareTag("Obstacle") && !isImmortal) {
        Play(SoundFX::HitObstacle);
        if (runnerImpact) {
            // Struck half-way between the runner and the obstacle's centre.
            const glm::vec3 at = playerModelTransform ? playerModelTransform->position() : other.bounds().center;
            runnerImpact->Hit(0.5f * (at + other.bounds().center));
        }
        gameManager->GameOver(false);
        return;
    }
    if (!go->CompareTag("Key")) return;
    Play(SoundFX::GetKey);
    ++totalColectedKey;
    if (UIGamePlay* hud = Hud(gameManager.Get())) hud->SetClaimKeyUI(totalColectedKey);
    if (gameManager->effectManager) gameManager->effectManager->PlayFXWorldSpace(0, other.bounds().center);
    if (auto* obj = other.transform()->GetComponentInParent<ObjectBase>()) obj->DisableObject();
    if (totalColectedKey == 3) gameManager->GameOver(true);
}

void Player::SetAnimation(AnimationType t, bool isOn) {
    if (!playerAnim) return;
    // Running is a lasting state held by a bool; the other animations are one-shot triggers, for
    // which isOn has no effect.
    if (t == AnimationType::running)
        playerAnim->SetBool("running", isOn);
    else
        playerAnim->SetTrigger(AnimationName(t));
}

void Player::RevivePlayer() {
    if (runnerImpact) runnerImpact->Recover();
    ActivateTouchControl();
    StartRun();
    StartCoroutine(IEImmortal(1.5f));
}

eng::Routine Player::IEImmortal(float duration) {
    float elapsed = 0.0f;
    isImmortal = true;
    while (elapsed < duration) {
        if (skinnedMeshRenderer) skinnedMeshRenderer->SetEnabled(false);
        co_await eng::WaitForSeconds(0.15);
        // Each pass ends with the renderer switched on, so the figure is left visible when the
        // blinking stops.
        if (skinnedMeshRenderer) skinnedMeshRenderer->SetEnabled(true);
        co_await eng::WaitForSeconds(0.15);
        elapsed += 0.4f;
    }
    isImmortal = false;
}

void Player::FixedUpdate() {
    const float now = eng::Time::time();
    const bool recent = now - lastTimeJump < timePerJump;
    const bool over = !gameManager || gameManager->isGameOver;
    // The physics steps see the model where the last frame's move left it: after a long frame
    // (longer than the flip lock) a flip may not have carried it out of the lane it leaves,
    // and the probe would still see the obstacle the tap got past. The guide looks again once
    // the flip has run half its time (three quarters of the way), as it always has at steady
    // frame rates when the lock ends.
    const bool flipWaits = flip_.IsActive() && flip_.Elapsed() < 0.5f * timePerJump;
    if (isLevelGuide && !recent && !flipWaits && !over && !isShowingGuideTap && !isImmortal &&
        checkObstaclePointTransform)
        CheckGuide();
    if (!recent && gameManager && gameManager->isPlayingGame && !over) EmitTrailParticle();
}

// The ring rotation moves the runner once a frame, after the physics steps, by the frame's
// whole game time; the steps of a frame all see the runner where the last frame left it.
void Player::LateUpdate() { movedAt_ = eng::Time::TimeAsDouble(); }

void Player::CheckGuide() {
    // How far the runner goes when this frame's rotation runs: a long frame (a busy machine)
    // carries it past the ray's reach in one move, so the guide looks that far ahead too, and
    // a freeze in front of an obstacle that the move would bring within guideClearance also
    // keeps the runner from that move. At steady frame rates both reach no further than the
    // ray: the freeze comes where the ray alone puts it.
    const double pending =
        std::clamp(eng::Time::TimeAsDouble() - movedAt_, 0.0, static_cast<double>(eng::Time::State().maximumDeltaTime));
    const glm::vec3 radial = checkObstaclePointTransform->position() - transform()->position();
    const float speed =
        timePerRound > 0.0f ? glm::two_pi<float>() * glm::length(glm::vec2(radial)) / timePerRound : 0.0f;
    const float travel = tweenRunning.IsPlaying() ? speed * static_cast<float>(pending) : 0.0f;
    const float gap = GuideGapAhead(std::max(guideRayLength, travel + guideClearance));
    if (gap < 0.0f) return;
    SetGuideTapChangeLane(true);
    if (gap <= travel + guideClearance) {
        tweenRunning.Pause();
        guideHoldsRun_ = true;
    }
}

float Player::GuideGapAhead(float reach) const {
    constexpr int obstacleLayers = 1 << 6;
    const glm::vec3 probe = checkObstaclePointTransform->position();
    const glm::vec3 dir = glm::normalize(checkObstaclePointTransform->forward());
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(probe, dir, hit, guideRayLength, obstacleLayers)) return hit.distance;
    const glm::vec3 centre = transform()->position();
    const glm::vec3 radial = probe - centre;
    const float radius = glm::length(glm::vec2(radial));
    if (radius <= 0.0f) return -1.0f;
    // The probe turns about the ring's centre (the runner's node) in the sense it travels.
    const float sense = glm::cross(radial, dir).z >= 0.0f ? 1.0f : -1.0f;
    for (float along = guideRayLength; along < reach; along += guideRayLength) {
        const glm::quat turn = glm::angleAxis(sense * along / radius, glm::vec3(0.0f, 0.0f, 1.0f));
        if (eng::Physics::Raycast(centre + turn * radial, turn * dir, hit, std::min(guideRayLength, reach - along),
                                  obstacleLayers))
            return along + hit.distance;
    }
    return -1.0f;
}

void Player::SetGuideTapChangeLane(bool isActive) {
    if (UIGamePlay* hud = Hud(gameManager.Get()); hud && hud->goGuidePressScreen)
        hud->goGuidePressScreen->SetActive(isActive);
    isShowingGuideTap = isActive;
    eng::Time::SetTimeScale(isActive ? 0.0f : 1.0f);
    if (!isActive && guideHoldsRun_) {
        guideHoldsRun_ = false;
        if (tweenRunning.IsActive()) tweenRunning.Play();
    }
}

void Player::EmitTrailParticle() {
    const float now = eng::Time::time();
    // FixedUpdate may call this on every step, so the gap limits the trail to fewer than ten
    // bursts per second.
    if (trailParticle && now - lastEmitTrailTime > 0.1f) {
        trailParticle->Play();
        lastEmitTrailTime = now;
    }
}

// The turns belong to the store's transitions: stopped on the way, they end in the pose.
void Player::FacingScreenLobby() {
    if (playerModelTransform)
        eng::DOLocalRotate(playerModelTransform.Get(), playerLobbyRot, 0.5f, eng::RotateMode::Fast).SetCompleteOnKill();
}

void Player::FacingScreenStore() {
    if (playerModelTransform)
        eng::DOLocalRotate(playerModelTransform.Get(), playerStoreRot, 0.5f, eng::RotateMode::Fast).SetCompleteOnKill();
}

void Player::ReloadPlayerSkin() {
    // Without a SkinManager the model keeps the look it already has.
    SkinManager* skins = SkinManager::Instance.Get();
    if (!skins) return;
    skins->ApplyCharacterSkin(transform(), skins->playerSkin);
    eng::Debug::Log("Player: wears skin '" + skins->skinID + "'");
}

}  // namespace tarvex
