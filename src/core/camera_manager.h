// Camera director: frames the runner in the lobby and the store, zooms out for play and
// follows the follow point, zooms in on the result. Every change is a tween.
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
    CameraShake shake;  // added on top of the followed position while it lasts

    static void Describe(eng::TypeBuilder<CameraManager>& t);

    void Awake() override;
    void DOStartGame(Action callback);
    void ZoomToPlayerLobby(Action callbackComplete = nullptr);
    void ZoomToPlayerStore(Action callbackComplete = nullptr);
    void ZoomToPlayerEndGame(Action callbackComplete = nullptr);
    // A short shake on top of the follow (an impact); changes nothing but the view.
    void Shake();

  private:
    eng::Routine DOFollow();
    void Frame(float size, float y, Action callbackComplete);
};

}  // namespace tarvex
