/*
 * Moves the camera by easing a few weights and letting one per-frame step turn them into a pose.
 * Awake records the authored follow point, rig turn and fit aspect, which the later steps measure
 * against. Before play, Frame tweens the camera's size and local height directly; DOStartGame then
 * starts the DOFollow loop, and from there ApplyFollow sets the rig's turn and the camera's
 * position. The result zoom leaves that loop running and only eases the lead, upright turn and
 * figure lift that it reads.
 */
#include "core/camera_manager.h"

#include <cmath>

namespace tarvex {

namespace {
constexpr float degToRad = 3.14159265358979f / 180.0f;
// Turns counter-clockwise for positive degrees: (1, 0) by 90 gives (0, 1).
glm::vec2 Turned(glm::vec2 v, float degrees) {
    const float c = std::cos(degrees * degToRad), s = std::sin(degrees * degToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void CameraManager::Describe(eng::TypeBuilder<CameraManager>& t) {
    t.Field("cam", &CameraManager::cam)
        .Field("goCameraFollow", &CameraManager::goCameraFollow)
        .Field("orthoSizeLobby", &CameraManager::orthoSizeLobby)
        .Field("orthoSizeStore", &CameraManager::orthoSizeStore)
        .Field("orthoSizeIngame", &CameraManager::orthoSizeIngame)
        .Field("orthoSizeEndgame", &CameraManager::orthoSizeEndgame)
        .Field("yPosLobby", &CameraManager::yPosLobby)
        .Field("yPosStore", &CameraManager::yPosStore)
        .Field("lensShiftEndgame", &CameraManager::lensShiftEndgame)
        .Field("trfCameraRig", &CameraManager::trfCameraRig)
        .Field("trfLight", &CameraManager::trfLight)
        .Field("runnerScreenPortrait", &CameraManager::runnerScreenPortrait)
        .Field("travelAnglePortrait", &CameraManager::travelAnglePortrait)
        .Field("runnerScreenLandscape", &CameraManager::runnerScreenLandscape)
        .Field("travelAngleLandscape", &CameraManager::travelAngleLandscape)
        .Field("fitAspectIngame", &CameraManager::fitAspectIngame)
        .Field("trfRunnerModel", &CameraManager::trfRunnerModel)
        .Field("figureLiftEndgame", &CameraManager::figureLiftEndgame);
}

// These values must be read before anything moves the follow point or turns the rig, since
// ApplyFollow overwrites both.
void CameraManager::Awake() {
    if (cam) cam->SetOrthographicSize(orthoSizeLobby);
    if (cam) fitAspectAuthored_ = cam->fitAspect();
    if (goCameraFollow) followLocal_ = goCameraFollow->localPosition();
    if (trfCameraRig) rigRoll_ = trfCameraRig->eulerAngles().z;
    if (trfLight && trfCameraRig) trfLight->SetParent(trfCameraRig.Get(), true);
}

// Works from the local position saved in Awake, not the current one: ApplyFollow moves the follow
// point off the runner, and reading it back would add the lead again on the next frame. The
// parent's scale is not applied. Without a parent, the saved local position is already the world
// position.
glm::vec3 CameraManager::RunnerPoint() const {
    if (!goCameraFollow) return glm::vec3(0.0f);
    const eng::Transform* runner = goCameraFollow->parent();
    return runner ? runner->position() + runner->rotation() * followLocal_ : followLocal_;
}

// With a follow point saved at (0, -2), which is -90 degrees, and the runner now at (2, 0), which
// is 0 degrees, runnerAngle is 90. The difference may leave the range of -180 to 180, which does
// no harm because it only feeds rotations.
void CameraManager::ApplyFollow() {
    if (!cam || !goCameraFollow) return;
    const glm::vec3 runner = RunnerPoint();
    const eng::Transform* centre = goCameraFollow->parent();
    const glm::vec3 c = centre ? centre->position() : glm::vec3(0.0f);
    // The runner's angle on the ring, 0 where the lobby shows it.
    const float runnerAngle =
        std::atan2(runner.y - c.y, runner.x - c.x) / degToRad - std::atan2(followLocal_.y, followLocal_.x) / degToRad;
    // Chosen anew on each call, so turning the device during play switches to the other layout at
    // once.
    const bool portrait = cam->aspect() < 1.0f;
    const glm::vec2 screen = portrait ? runnerScreenPortrait : runnerScreenLandscape;
    const float travel = portrait ? travelAnglePortrait : travelAngleLandscape;
    // The lobby shows the runner upright, running to the right; the turn keeps that relation
    // to the runner and adds the play view's direction of travel.
    const float roll = rigRoll_ + runnerAngle - travel * leadWeight_ + uprightRoll_;
    // The rig is turned before the camera is placed: the camera is its child, so a later turn
    // would swing it off the position set below.
    if (trfCameraRig) trfCameraRig->SetEulerAngles({0.0f, 0.0f, roll});
    const glm::vec2 half = cam->viewHalfExtents();
    // The minus moves the view's centre, not the runner: a screen place of (0, -0.5) with a half
    // height of 1 puts the centre 0.5 up the view, so the runner appears half way down. The offset
    // is in view axes, hence the turn by roll into world axes.
    const glm::vec2 lead = Turned(-screen * half * leadWeight_, roll);
    const glm::vec3 lift = FigureHead() * figureLift_;
    const glm::vec3 follow{runner.x + lead.x + lift.x, runner.y + lead.y + lift.y, runner.z};
    goCameraFollow->SetPosition(follow);
    eng::Transform* t = cam->transform();
    // A shake (an impact) moves the view only, never the follow point.
    const glm::vec2 s = shake.Offset(eng::Time::RealtimeAsDouble());
    // The camera keeps its own z; taking the runner's would lose its distance from the scene.
    t->SetPosition({follow.x + s.x, follow.y + s.y, t->position().z});
}

// This tween has no complete-on-kill, so a kill leaves the weight where it stands and the next
// tween can ease on from there without a jump.
void CameraManager::DOLeadWeight(float to, float duration) {
    eng::Ref<CameraManager> self(this);
    eng::DOValue<float>([self] { return self ? self->leadWeight_ : 0.0f; },
                        [self](float v) {
                            if (self) self->leadWeight_ = v;
                        },
                        to, duration)
        .SetEase(eng::Ease::InOutSine)
        .SetTarget(this);
}

// Gives zero when there is no model or the head points straight along z. ApplyFollow then adds no
// lift, and the result zoom picks no half turn.
glm::vec3 CameraManager::FigureHead() const {
    if (!trfRunnerModel) return glm::vec3(0.0f);
    // The figure's head points along its model's -y (the lane flip turns the model half round).
    const glm::vec3 head = trfRunnerModel->rotation() * glm::vec3(0.0f, -1.0f, 0.0f);
    const glm::vec2 flat(head);
    const float n = glm::length(flat);
    // The length test keeps a head with no extent in the plane from being divided by zero.
    return n > 1e-6f ? glm::vec3(flat / n, 0.0f) : glm::vec3(0.0f);
}

// Killing this tween puts the roll at its target, so the view is not left tilted between 0 and
// 180.
void CameraManager::DOUprightRoll(float to, float duration) {
    eng::Ref<CameraManager> self(this);
    eng::DOValue<float>([self] { return self ? self->uprightRoll_ : 0.0f; },
                        [self](float v) {
                            if (self) self->uprightRoll_ = v;
                        },
                        to, duration)
        .SetEase(eng::Ease::InOutSine)
        .SetCompleteOnKill()
        .SetTarget(this);
}

void CameraManager::DOFigureLift(float to, float duration) {
    eng::Ref<CameraManager> self(this);
    eng::DOValue<float>([self] { return self ? self->figureLift_ : 0.0f; },
                        [self](float v) {
                            if (self) self->figureLift_ = v;
                        },
                        to, duration)
        .SetEase(eng::Ease::InOutSine)
        .SetCompleteOnKill()
        .SetTarget(this);
}

// A target of 0 or less means the camera keeps its present fit, which is how a fitAspectIngame of
// 0 takes effect.
void CameraManager::DOFitAspect(float to, float duration) {
    if (!cam || to <= 0.0f) return;
    eng::Ref<eng::Camera> ref(cam.Get());
    eng::DOValue<float>([ref] { return ref ? ref->fitAspect() : 0.0f; },
                        [ref](float v) {
                            if (ref) ref->SetFitAspect(v);
                        },
                        to, duration)
        .SetEase(eng::Ease::InOutSine)
        .SetTarget(this);
}

void CameraManager::DOStartGame(Action callback) {
    DOUprightRoll(0.0f, 0.7f);
    DOFigureLift(0.0f, 0.7f);
    eng::DOOrthoSize(cam.Get(), orthoSizeIngame, 0.7f).SetEase(eng::Ease::OutBack).OnComplete([callback] {
        // The last 0.2 s count real time, so the run starts even under a frozen time scale.
        eng::Tweens::DelayedCall(
            0.2f,
            [callback] {
                if (callback) callback();
            },
            true);
    });
    DOLeadWeight(1.0f, 0.7f);
    DOFitAspect(fitAspectIngame, 0.7f);
    // The follow runs from the start of the zoom, so the lead is seen growing from 0 to 1 rather
    // than appearing at the end.
    StartCoroutine(DOFollow());
}

eng::Routine CameraManager::DOFollow() {
    for (;;) {
        ApplyFollow();
        co_await eng::NextFrame();
    }
}

// Meant for the time before play: once DOFollow runs, ApplyFollow sets the camera's position and
// would override the height tweened here.
void CameraManager::Frame(float size, float y, Action callbackComplete) {
    // A framing always arrives: a stop on the way (the random unlock stops every tween) ends it
    // at once at its size and height.
    DOUprightRoll(0.0f, 0.5f);
    DOFigureLift(0.0f, 0.5f);
    eng::DOOrthoSize(cam.Get(), size, 0.5f).SetCompleteOnKill().OnComplete([callbackComplete] {
        if (callbackComplete) callbackComplete();
    });
    eng::Transform* t = cam->transform();
    eng::Ref<eng::Transform> ref(t);
    eng::DOValue<float>([ref] { return ref ? ref->localPosition().y : 0.0f; },
                        [ref](float v) {
                            if (!ref) return;
                            // Reads the whole position again and changes only y, so x and z set by
                            // others meanwhile are kept.
                            glm::vec3 p = ref->localPosition();
                            p.y = v;
                            ref->SetLocalPosition(p);
                        },
                        y, 0.5f)
        .SetTarget(t)
        .SetCompleteOnKill();
}

// Uses the same real-time clock that ApplyFollow passes to Offset; the two must agree. The shake
// shows only while the follow loop runs.
void CameraManager::Shake() { shake.Start(eng::Time::RealtimeAsDouble()); }

void CameraManager::ZoomToPlayerLobby(Action cb) { Frame(orthoSizeLobby, yPosLobby, std::move(cb)); }
void CameraManager::ZoomToPlayerStore(Action cb) { Frame(orthoSizeStore, yPosStore, std::move(cb)); }

// The kill comes first because the new tweens share this target and would be stopped with the old
// ones. It clears what is left of the opening, so two tweens do not write the same weight.
void CameraManager::ZoomToPlayerEndGame(Action cb) {
    // The result shows the runner centred and upright, at the view the lobby has.
    eng::Tweens::Kill(this);
    DOLeadWeight(0.0f, 0.5f);
    DOFitAspect(fitAspectAuthored_, 0.5f);
    // The view at the result is the lobby's turn (no lead): where the figure's up points away
    // from that view's up (the inner lane), the view turns half round with the zoom.
    if (trfRunnerModel && goCameraFollow) {
        const glm::vec3 runner = RunnerPoint();
        const eng::Transform* centre = goCameraFollow->parent();
        const glm::vec3 c = centre ? centre->position() : glm::vec3(0.0f);
        const float angle = std::atan2(runner.y - c.y, runner.x - c.x) / degToRad -
                            std::atan2(followLocal_.y, followLocal_.x) / degToRad;
        // This is the view's up once the lead has eased to 0 and before any upright turn. With no
        // rig turn and an angle of 0 it is (0, 1); a head at (0, -1) gives a dot product of -1 and
        // so a turn of 180, a head at (0, 1) gives 0.
        const glm::vec2 viewUp = Turned({0.0f, 1.0f}, rigRoll_ + angle);
        const glm::vec3 head = FigureHead();
        DOUprightRoll(glm::dot(viewUp, glm::vec2(head)) < 0.0f ? 180.0f : 0.0f, 0.5f);
    }
    DOFigureLift(figureLiftEndgame, 0.5f);
    eng::DOOrthoSize(cam.Get(), orthoSizeEndgame, 0.5f).OnComplete([cb] {
        if (cb) cb();
    });
    // The framing moves with the zoom and changes no timing.
    if (cam && lensShiftEndgame != cam->lensShift()) {
        // This tween's target is the camera, so a kill on the manager does not stop it.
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
