/*
 * Drives a loading overlay from Show to Hide. Show takes over a scene load and keeps it from
 * activating; Update then runs the clock, releases the scene once the minimum time is up and, when
 * the load is done and the configuration is there or has taken too long, starts the fade. The
 * animator's HideDone event calls Hide, which drops the operation and so stops Update's work.
 */
#include "core/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "services/remote_config.h"

namespace tarvex {

void LoadingScreen::Describe(eng::TypeBuilder<LoadingScreen>& t) {
    t.Field("barFillImage", &LoadingScreen::barFillImage)
        .Field("barFillImageParent", &LoadingScreen::barFillImageParent)
        .Field("percentLoadedText", &LoadingScreen::percentLoadedText)
        .Field("txtVersion", &LoadingScreen::txtVersion)
        .Field("hideProgressBar", &LoadingScreen::hideProgressBar)
        .Field("hidePercentageText", &LoadingScreen::hidePercentageText);
}

void LoadingScreen::Awake() {
    // A second copy removes its own object and leaves the first in charge; the test in OnDestroy
    // keeps that copy from clearing Instance as it goes.
    if (Instance) {
        eng::Destroy(gameObject());
        return;
    }
    Instance = this;
    eng::DontDestroyOnLoad(gameObject());
    barFillAmount = 0.0f;
    if (barFillImageParent) barFillImageParent->gameObject()->SetActive(!hideProgressBar);
    if (percentLoadedText) percentLoadedText->gameObject()->SetActive(!hidePercentageText);
    animator = GetComponent<eng::Animator>();
    // The end of the fade-out switches the overlay off.
    if (animator) {
        // The listener holds the weak handle rather than this, so an event after the overlay is
        // gone does nothing.
        eng::Ref<LoadingScreen> self(this);
        animator->AddEventListener([self](const std::string& ev) {
            if (self && ev == "HideDone") self->Hide();
        });
    }
    Hide();
}

void LoadingScreen::OnDestroy() {
    if (Instance == this) Instance.Reset();
}

void LoadingScreen::Show(std::shared_ptr<eng::AsyncOperation> op) {
    gameObject()->SetActive(true);
    currentLoadingOperation = std::move(op);
    if (currentLoadingOperation) currentLoadingOperation->allowSceneActivation = false;
    SetProgress(0.0f);
    timeElapsed = 0.0f;
    if (animator) animator->SetTrigger("Show");
    didTriggerFadeOutAnimation = false;
    if (txtVersion) txtVersion->SetText("V " + eng::Application::version());
    isLoading = true;
}

void LoadingScreen::Hide() {
    gameObject()->SetActive(false);
    currentLoadingOperation.reset();
    isLoading = false;
}

void LoadingScreen::SetProgress(float p) {
    barFillAmount = p;
    if (barFillImage) barFillImage->SetFillAmount(p);
    if (percentLoadedText)
        // Rounded up; the small allowance keeps a float 0.3 (0.30000001) from showing 31%.
        percentLoadedText->SetText(std::to_string(static_cast<int>(std::ceil(p * 100.0f - 1e-4f))) + "%");
}

float LoadingScreen::ShownProgress() const {
    if (!currentLoadingOperation) return barFillAmount;
    // A held load stops at 0.9 ("loaded"); it reaches 1 once the new scene is active.
    const float loaded = currentLoadingOperation->isDone()
                             ? 1.0f
                             : std::min(currentLoadingOperation->progress() / heldLoadProgress, 1.0f);
    // Half-way to the held 0.9 (0.45) with 0.5 s gone, the load counts as 0.5 and the time as
    // 0.25, so the bar shows 0.25.
    return std::min(loaded, std::min(timeElapsed / MIN_TIME_TO_SHOW, 1.0f));
}

void LoadingScreen::Update() {
    if (!isLoading || !currentLoadingOperation) return;
    const bool fetched = RemoteConfig::GetInstance().IsFetched();
    if (currentLoadingOperation->isDone() && !didTriggerFadeOutAnimation &&
        (fetched || timeElapsed >= MAX_TIME_WITHOUT_CONFIG)) {
        if (animator)
            animator->SetTrigger("Hide");
        else
            Hide();  // no fade authored: switch off at once
        // Keeps the trigger from firing again while the fade plays over the next frames.
        didTriggerFadeOutAnimation = true;
    } else {
        // Also runs while a finished load waits for the configuration, which is how timeElapsed
        // gets to MAX_TIME_WITHOUT_CONFIG.
        timeElapsed += eng::Time::DeltaTime();
        if (timeElapsed >= MIN_TIME_TO_SHOW) currentLoadingOperation->allowSceneActivation = true;
    }
    // After this frame's step, so that the frame that lets the scene activate shows it full.
    SetProgress(ShownProgress());
}

}  // namespace tarvex
