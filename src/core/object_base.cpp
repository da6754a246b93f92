/*
 * Places objects on the ring and starts the motion of those that move. The base Spawn stores the
 * manager and speed factor, sets the body at its distance from the axis and turns the whole object
 * to its angle. The derived Spawns call it first, because their tweens start from the pose it
 * leaves.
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
        p.x = isDown ? r - m : r + m;
        body->SetLocalPosition(p);
        const glm::vec3 e = body->localEulerAngles();
        body->SetLocalEulerAngles({e.x, isDown ? 90.0f : -90.0f, 45.0f});
        // Undoes the body's own rotation, so that a child of the body ends with just the tilt
        // whichever side it is on. The body's angles must therefore be set first.
        if (trfFaceOn)
            trfFaceOn->SetLocalRotation(glm::inverse(body->localRotation()) *
                                        eng::EulerToQuat({-faceTilt, faceTilt, 0.0f}));
    }
    transform()->SetEulerAngles(vecAngleSpawn);
    // Last, because it reads the body's world position, which the steps above change.
    PlaceRim();
}

void ObjectBase::PlaceRim() {
    if (!trfRim || !goObstacle) return;
    // Straight behind the body along the view axis (z): the node's own turns are about z only,
    // so the offset holds while the object swings or slides.
    trfRim->SetPosition(goObstacle->transform()->position() + glm::vec3(0.0f, 0.0f, rimDepth));
}

void ObjectBase::DisableObject() { gameObject()->SetActive(false); }

void QuadObstacle::Spawn(GameManager* gm, float angleSpawn, bool isDown, float factor) {
    ObjectBase::Spawn(gm, angleSpawn, isDown, factor);
    transform()->SetEulerAngles({0.0f, 0.0f, angleSpawn - marginMoveAngle});
    // One leg takes half a cycle: with a durationPerCycle of 4 and a factor of 2 it lasts 4 / (2 *
    // 2) = 1 s. The factor must not be 0.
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
    seq.Append(eng::DOLocalMove(body, {start.x + jumpWidth, start.y, start.z}, timePerJump / speedFactor)
                   .SetEase(eng::Ease::Linear));
    // Yoyo plays the sequence backwards on the way back, so this wait runs twice in a row: 0.6 s
    // at the outer end for a factor of 1.
    seq.AppendInterval(0.3f / speedFactor);
    seq.SetLoops(-1, eng::LoopType::Yoyo);
}

void Key::Describe(eng::TypeBuilder<Key>& t) {
    ObjectBase::Describe(t);
    t.Field("trfModelHolder", &Key::trfModelHolder);
}

void Key::Spawn(GameManager* gm, float angleSpawn, bool isDown, float factor) {
    ObjectBase::Spawn(gm, angleSpawn, isDown, factor);
    if (trfRim) trfRim->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));  // the glow faces the camera
    if (!trfModelHolder) return;
    eng::Transform* model = trfModelHolder.Get();
    // Starts at one end of the swing so that the yoyo stays centred on swingFaceOn. The swing and
    // the bob ignore the speed factor.
    model->SetLocalEulerAngles({0.0f, 0.0f, swingFaceOn - swingAngle});
    eng::DOLocalRotate(model, {0.0f, 0.0f, swingFaceOn + swingAngle}, swingTime, eng::RotateMode::Fast)
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo);
    // The model's local z is the ring's radius (the body is turned so): the bob rises off the lane.
    const glm::vec3 p = model->localPosition();
    // p was read before this shift, so the bob runs evenly from p.z - bobHeight to p.z +
    // bobHeight.
    model->SetLocalPosition({p.x, p.y, p.z - bobHeight});
    eng::DOLocalMoveZ(model, p.z + bobHeight, bobTime).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
}

}  // namespace tarvex
