// Camera director: frames the runner in the lobby and the store, zooms out for play and
// follows the follow point, zooms in on the result. Every change is a tween.
//
// During play the follow point leads the runner: the camera turns with the runner so that
// its way ahead keeps one direction on the screen (the long side in portrait) and sits off
// centre towards where it comes from, so that what lies ahead is in view early and clear of
// the HUD. The lead eases in with the opening zoom and out with the result zoom, which shows
// the runner upright and centred again. ApplyFollow is the one place the camera's pose is
// computed.
#pragma once

#include <functional>

#include "feedback/camera_shake.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace tarvex {

using Action = eng::Callback<void()>;

class CameraManager : public eng::Component {
  public:
    eng::Ref<eng::Camera> cam;
    eng::Ref<eng::Transform> goCameraFollow;
    float orthoSizeLobby = 0.55f;   // world units, half the view height in the lobby
    float orthoSizeStore = 0.3f;    // world units, half the view height in the store
    float orthoSizeIngame = 1.0f;   // world units, half the view height during play
    float orthoSizeEndgame = 0.5f;  // world units, half the view height on the result
    float yPosLobby = -2.1256f;     // world units, the camera node's local y in the lobby
    float yPosStore = -2.39f;       // world units, the camera node's local y in the store
    // Where the result shows the runner: the view's centre offset (half-heights of the view),
    // eased in with the result zoom, so that the runner stands clear of the reward.
    glm::vec2 lensShiftEndgame{0.0f, 0.0f};
    CameraShake shake;                      // added on top of the followed position while it lasts
    eng::Ref<eng::Transform> trfCameraRig;  // the camera's parent, turned with the runner during play
    eng::Ref<eng::Transform> trfLight;      // the scene's light: put under the rig, so the shading keeps to the screen
    // Where the runner sits during play, in half-widths and half-heights of the view from its
    // centre, and the direction it runs in on the screen (degrees, 0 = right, 90 = up).
    glm::vec2 runnerScreenPortrait{0.0f, 0.0f};
    float travelAnglePortrait = 0.0f;  // degrees
    glm::vec2 runnerScreenLandscape{0.0f, 0.0f};
    float travelAngleLandscape = 0.0f;  // degrees
    // The least width over height the play view keeps (a portrait screen sees a taller view);
    // 0 = the camera's own.
    float fitAspectIngame = 0.0f;
    // The runner's figure: on the inner lane it stands on its head as the lobby's view sees it,
    // so the result turns the view half round to show it upright.
    eng::Ref<eng::Transform> trfRunnerModel;
    // How far the result frames the figure's middle above its feet (world units along its head).
    float figureLiftEndgame = 0.0f;

    static void Describe(eng::TypeBuilder<CameraManager>& t);

    void Awake() override;
    void DOStartGame(Action callback);
    void ZoomToPlayerLobby(Action callbackComplete = nullptr);
    void ZoomToPlayerStore(Action callbackComplete = nullptr);
    void ZoomToPlayerEndGame(Action callbackComplete = nullptr);
    // A short shake on top of the follow (an impact); changes nothing but the view.
    void Shake();

    // 0 in the lobby and on the result, 1 during play: how far the lead and the turn apply.
    float leadWeight() const { return leadWeight_; }
    // The runner's point on the ring (the follow point's authored place, turning with the runner).
    glm::vec3 RunnerPoint() const;
    // Places the follow point and puts the camera over it (and the rig's turn), once a frame.
    void ApplyFollow();
    // Degrees the view is turned beyond the runner's own turn so that the result shows the
    // figure upright (180 when it ran on the inner lane, else 0).
    float uprightRoll() const { return uprightRoll_; }
    // The figure's head direction in the screen's plane (unit; 0 without a figure).
    glm::vec3 FigureHead() const;

  private:
    eng::Routine DOFollow();
    void DOLeadWeight(float to, float duration);
    void DOFitAspect(float to, float duration);
    void Frame(float size, float y, Action callbackComplete);
    float leadWeight_ = 0.0f;
    glm::vec3 followLocal_{0.0f};  // the follow point's authored local position
    float rigRoll_ = 0.0f;         // degrees: the rig's authored turn about z
    float fitAspectAuthored_ = 0.0f;
    float uprightRoll_ = 0.0f;  // degrees added to the turn at the result (0 or 180, eased)
    float figureLift_ = 0.0f;   // the follow point's lift towards the figure's head (eased)
    void DOUprightRoll(float to, float duration);
    void DOFigureLift(float to, float duration);
};

}  // namespace tarvex
