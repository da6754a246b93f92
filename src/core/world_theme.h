// The world around the ring: one of a few visual themes (backdrop gradient, the shapes drifting
// behind the track and the piece at the ring's centre), chosen by the level number so that it
// changes every `levelsPerTheme` levels. The level's accent colour stays on the ring's own
// scenery and tints the bottom of the backdrop.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace tarvex {

class LevelManager;

class WorldTheme : public eng::Component {
  public:
    eng::Ref<LevelManager> levelManager;
    eng::Ref<eng::Camera> cam;
    std::vector<eng::Template> listThemeTemplate;  // theme i's shapes and centre piece
    std::vector<eng::Color> listBackgroundTop;     // theme i's backdrop at the top of the screen
    std::vector<eng::Color> listBackgroundBottom;  // ... and at the bottom (alpha: over the accent)
    int levelsPerTheme = 10;
    int themeIndex = -1;  // the theme shown, once Start has run

    static void Describe(eng::TypeBuilder<WorldTheme>& t);
    // The theme of the level shown as "LEVEL levelNumber" (1-based), out of `count`.
    static int ThemeIndex(int levelNumber, int count, int levelsPerTheme = 10);

    void Awake() override;
    void Start() override;
};

// Turns its node about the ring's axis by a share of the runner's turn, so that what it holds
// drifts past slower than the track: 0 keeps it fixed to the ring, 1 fixed to the camera.
class ParallaxLayer : public eng::Component {
  public:
    eng::Ref<eng::Transform> trfRunner;  // the node that turns with the runner (unset: the runner's own)
    float follow = 0.5f;                 // share of the runner's turn the layer takes
    static void Describe(eng::TypeBuilder<ParallaxLayer>& t);
    void Start() override;
    void LateUpdate() override;

  private:
    float base_ = 0.0f;       // degrees: the layer's authored turn
    float turned_ = 0.0f;     // degrees the runner has turned since Start, unwrapped
    float lastAngle_ = 0.0f;  // degrees: the runner's turn at the last frame
};

}  // namespace tarvex
