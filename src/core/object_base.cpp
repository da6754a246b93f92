/*
 * Places ring objects and starts their endless tweens. ObjectBase::Spawn stores the manager and
 * speed factor, then SetupPosition turns the node to its angle and shifts the body to one side of
 * the ring radius. The overrides call it first, because they read speedFactor and build their
 * motion on the pose it leaves.
 */
#include "core/object_base.h"

#include "core/game_manager.h"
#include "platform/tween.h"

namespace tarvex {

void ObjectBase::Spawn(GameManager* gm, float angleSpawn, bool isDown, float factor) {
    gameManager = gm;
    speedFactor = factor;
    SetupPosition({0.0f, 0.0f, angleSpawn}, isDown);
    if (goObstacle) goObstacle->SetActive(true);
}

void ObjectBase::SetupPosition(glm::vec3 vecAngleSpawn, bool isDown) {
    const float r = gameManager ? gameManager->radiusBorder : 2.0f;
    const float m = marginMove();
    if (goObstacle) {
        eng::Transform* body = goObstacle->transform();
        glm::vec3 p = body->localPosition();
        // With radius 2.0 and margin 0.1093 the body sits at 1.8907 when isDown, otherwise at
        // 2.1093.
        p.x = isDown ? r - m : r + m;
        body->SetLocalPosition(p);
        const glm::vec3 e = body->localEulerAngles();
        body->SetLocalEulerAngles({e.x, isDown ? 90.0f : -90.0f, 45.0f});
    }
    transform()->SetEulerAngles(vecAngleSpawn);
}

// Turns off the whole node, whereas Spawn switches on only goObstacle.
void ObjectBase::DisableObject() { gameObject()->SetActive(false); }

void QuadObstacle::Spawn(GameManager* gm, float angleSpawn, bool isDown, float factor) {
    ObjectBase::Spawn(gm, angleSpawn, isDown, factor);
    transform()->SetEulerAngles({0.0f, 0.0f, angleSpawn - marginMoveAngle});
    // One sweep takes half a cycle, 6 / (2 * 1) = 3 seconds at factor 1, and Yoyo plays it back
    // for the other half.
    eng::DORotate(transform(), {0.0f, 0.0f, angleSpawn + marginMoveAngle}, durationPerCycle / (2.0f * speedFactor),
                  eng::RotateMode::Fast)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

void SphereObstacle::Spawn(GameManager* gm, float angleSpawn, bool /*isDown*/, float factor) {
    // Always starts on the inner side, whatever the level entry says.
    ObjectBase::Spawn(gm, angleSpawn, true, factor);
    if (!goObstacle) return;
    eng::Transform* body = goObstacle->transform();
    const glm::vec3 start = body->localPosition();
    eng::Sequence seq = eng::DOSequence();
    seq.AppendInterval(0.3f / speedFactor);
    // With radius 2.0 the slide runs from 1.84 to 2.16, evenly about the ring.
    seq.Append(eng::DOLocalMove(body, {start.x + jumpWidth, start.y, start.z}, timePerJump / speedFactor)
                   .SetEase(eng::Ease::Linear));
    // Yoyo plays this rest forwards and then backwards, so at factor 1 the body waits 0.6 seconds
    // before turning back.
    seq.AppendInterval(0.3f / speedFactor);
    seq.SetLoops(-1, eng::LoopType::Yoyo);
}

void Key::Describe(eng::TypeBuilder<Key>& t) {
    ObjectBase::Describe(t);
    t.Field("trfModelHolder", &Key::trfModelHolder);
}

void Key::Spawn(GameManager* gm, float angleSpawn, bool isDown, float factor) {
    ObjectBase::Spawn(gm, angleSpawn, isDown, factor);
    if (!trfModelHolder) return;
    trfModelHolder->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    // FastBeyond360 is needed for a full turn, since Fast takes the shortest way and 360 equals 0.
    // The spin ignores speedFactor.
    eng::DOLocalRotate(trfModelHolder.Get(), {0.0f, 0.0f, 360.0f}, 1.5f, eng::RotateMode::FastBeyond360)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart);
}

}  // namespace tarvex
