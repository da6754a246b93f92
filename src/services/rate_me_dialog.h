// RateMeDialog: the rating prompt after a won level. The first prompt that is due asks the
// platform's store-review prompt to appear; every later one opens this dialog (rate, not
// now, never). Prompts are more than a day (ratePeriod) apart; never, or rate, ends them for
// good. The lobby's rate button calls RateMeInStore directly, which changes no setting.
//
// One registered instance, kept across scene loads; a later one destroys its own object.
// Callers skip their calls while there is no Instance (a weak handle). CheckShowRateDialog
// and RateMeInStore are virtual so that a test's stand-in can take the dialog's place.
//
// Stored settings: "COUNT_GAME_PLAY", "RATE_ME_NEVER_SHOW", "IS_SHOWED_NATIVE_RATE",
// "LAST_TIME_SHOW_RATE" (Unix seconds as decimal text). Depends on platform/store_review.h,
// Popup, AnimatedButton, ToolUtils, PlayerPrefX, the event catalogue.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace tarvex {

class Popup;
class AnimatedButton;

class RateMeDialog : public eng::Component {
  public:
    // Kept as texts: the settings calls take the key as one, and these are too long to be
    // made on the spot without heap work.
    static inline const std::string IS_NEVER_SHOW_RATE{"RATE_ME_NEVER_SHOW"};
    static inline const std::string IS_SHOWED_NATIVE_RATE{"IS_SHOWED_NATIVE_RATE"};
    static inline const std::string LAST_TIME_SHOW_RATE{"LAST_TIME_SHOW_RATE"};
    static inline const std::string COUNT_GAME_PLAY{"COUNT_GAME_PLAY"};
    static constexpr int64_t ratePeriod = 86400;  // seconds a prompt must be older than before the next

    static inline eng::Ref<RateMeDialog> Instance;

    eng::Ref<eng::GameObject> goContainer;  // the dialog's root; active = shown
    eng::Ref<Popup> popup;
    eng::Ref<AnimatedButton> btnRate;
    eng::Ref<AnimatedButton> btnNotNow;
    eng::Ref<AnimatedButton> btnNever;

    static void Describe(eng::TypeBuilder<RateMeDialog>& t);

    // Registers the first instance (kept across scene loads, buttons bound); a later one
    // destroys its own object.
    void Awake() override;

    // Counts the request; a win, or the request that brings the count to maxGameWillShow,
    // runs ShowRateDialog showDelay seconds of scaled game time later. `askingScreen`, when
    // given, is the screen the prompt belongs to (the end screen): left by then (the next run
    // has begun), it opens no prompt over the run, and a later end screen asks again.
    virtual void CheckShowRateDialog(bool isWin, int maxGameWillShow, float showDelay,
                                     eng::GameObject* askingScreen = nullptr);
    // One prompt or none, by the stored state and the wall clock.
    void ShowRateDialog();
    // Raises "rate_me_click", then opens the game's page in the platform store.
    virtual void RateMeInStore();
    void CloseRateDialog();

    // The store page of this application: market://details?id=<identifier>.
    static std::string StoreUrl();
};

}  // namespace tarvex
