#include "core/camera_manager.h"

namespace tarvex {

void CameraManager::Describe(eng::TypeBuilder<CameraManager>& t) {
    t.Field("cam", &CameraManager::cam)
        .Field("goCameraFollow", &CameraManager::goCameraFollow)
        .Field("orthoSizeLobby", &CameraManager::orthoSizeLobby)
        .Field("orthoSizeStore", &CameraManager::orthoSizeStore)
        .Field("orthoSizeIngame", &CameraManager::orthoSizeIngame)
        .Field("orthoSizeEndgame", &CameraManager::orthoSizeEndgame)
        .Field("yPosLobby", &CameraManager::yPosLobby)
        .Field("yPosStore", &CameraManager::yPosStore)
        .Field("lensShiftEndgame", &CameraManager::lensShiftEndgame);
}

void CameraManager::Awake() {
    if (cam) cam->SetOrthographicSize(orthoSizeLobby);
}

void CameraManager::DOStartGame(Action callback) {
    eng::DOOrthoSize(cam.Get(), orthoSizeIngame, 0.7f).SetEase(eng::Ease::OutBack).OnComplete([callback] {
        // The last 0.2 s count real time, so the run starts even under a frozen time scale.
        eng::Tweens::DelayedCall(
            0.2f,
            [callback] {
                if (callback) callback();
            },
            true);
    });
    StartCoroutine(DOFollow());
}

eng::Routine CameraManager::DOFollow() {
    for (;;) {
        if (cam && goCameraFollow) {
            eng::Transform* t = cam->transform();
            const glm::vec3 f = goCameraFollow->position();
            const glm::vec2 s = shake.Offset(eng::Time::RealtimeAsDouble());
            t->SetPosition({f.x + s.x, f.y + s.y, t->position().z});
        }
        co_await eng::NextFrame();
    }
}

void CameraManager::Frame(float size, float y, Action callbackComplete) {
    // A framing always arrives: a stop on the way (the random unlock stops every tween) ends it
    // at once at its size and height.
    eng::DOOrthoSize(cam.Get(), size, 0.5f).SetCompleteOnKill().OnComplete([callbackComplete] {
        if (callbackComplete) callbackComplete();
    });
    eng::Transform* t = cam->transform();
    eng::Ref<eng::Transform> ref(t);
    eng::DOValue<float>([ref] { return ref ? ref->localPosition().y : 0.0f; },
                        [ref](float v) {
                            if (!ref) return;
                            glm::vec3 p = ref->localPosition();
                            p.y = v;
                            ref->SetLocalPosition(p);
                        },
                        y, 0.5f)
        .SetTarget(t)
        .SetCompleteOnKill();
}

void CameraManager::Shake() { shake.Start(eng::Time::RealtimeAsDouble()); }

void CameraManager::ZoomToPlayerLobby(Action cb) { Frame(orthoSizeLobby, yPosLobby, std::move(cb)); }
void CameraManager::ZoomToPlayerStore(Action cb) { Frame(orthoSizeStore, yPosStore, std::move(cb)); }

void CameraManager::ZoomToPlayerEndGame(Action cb) {
    eng::DOOrthoSize(cam.Get(), orthoSizeEndgame, 0.5f).OnComplete([cb] {
        if (cb) cb();
    });
    // The framing moves with the zoom and changes no timing.
    if (cam && lensShiftEndgame != cam->lensShift()) {
        eng::Ref<eng::Camera> ref(cam.Get());
        eng::DOValue<glm::vec2>([ref] { return ref ? ref->lensShift() : glm::vec2(0.0f); },
                                [ref](glm::vec2 v) {
                                    if (ref) ref->SetLensShift(v);
                                },
                                lensShiftEndgame, 0.5f)
            .SetTarget(cam.Get());
    }
}

}  // namespace tarvex
