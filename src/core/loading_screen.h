// Loading overlay: progress bar, percentage and version while the game scene loads in the
// background; holds activation for 2 s and fades once the scene is active and the remote
// configuration has arrived (or 5 s have passed). A persistent singleton. The bar shows the
// load over the 2 s hold: it fills steadily and is full in the frame the scene may activate,
// before the fade; the fade takes the bar and the percentage away first.
#pragma once

#include <memory>

#include "platform/engine.h"

namespace tarvex {

class LoadingScreen : public eng::Component {
  public:
    // A weak handle: it reads as empty once the overlay is gone, also when an engine is torn
    // down without destroy hooks and a new one starts in the same process.
    static inline eng::Ref<LoadingScreen> Instance;
    static constexpr float MIN_TIME_TO_SHOW = 2.0f;         // seconds before the new scene may activate
    static constexpr float MAX_TIME_WITHOUT_CONFIG = 5.0f;  // seconds the fade waits for it
    static constexpr float heldLoadProgress = 0.9f;         // a load's progress once it waits to activate

    std::shared_ptr<eng::AsyncOperation> currentLoadingOperation;
    bool isLoading = false;
    eng::Ref<eng::Image> barFillImage;
    eng::Ref<eng::Transform> barFillImageParent;
    float barFillAmount = 0.0f;  // shown progress, 0..1
    eng::Ref<eng::Text> percentLoadedText;
    eng::Ref<eng::Text> txtVersion;
    float timeElapsed = 0.0f;  // seconds since Show
    bool hideProgressBar = false;
    bool hidePercentageText = false;
    eng::Ref<eng::Animator> animator;
    bool didTriggerFadeOutAnimation = false;

    static void Describe(eng::TypeBuilder<LoadingScreen>& t);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Show(std::shared_ptr<eng::AsyncOperation> loadingOperation);
    void Hide();
    // Shows progress p (0..1) on the bar and as a whole percentage, rounded up.
    void SetProgress(float p);
    // The progress the bar shows for the load: the smaller of the load's own (as a share of
    // its 0.9 before activation) and the share of the 2 s hold gone by.
    float ShownProgress() const;
};

}  // namespace tarvex
