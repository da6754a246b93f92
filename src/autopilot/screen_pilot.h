// Goes through the screens between attempts as a player does, so one run plays level after
// level (demos, soak runs, simulated players): it asks for the revive with the chance
// `reviveRate` when it is offered, declines it once "No thanks" shows, puts off a rating
// prompt, and presses the end screen's next (after a win) or try-again (after a loss) button. Presses are real pointer
// presses on the buttons' centres; a full-screen ad is left to play to its end. The chance is drawn from the engine's
// random generator.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class ScreenPilot : public eng::Component {
  public:
    float reviveRate = 0.0f;       // chance, 0 to 1, that the revive offer is taken up
    float clickGapSeconds = 0.6f;  // seconds of real time between two presses of screen buttons
    float settleSeconds = 1.5f;    // seconds of real time a screen is shown before it is answered

    void Update() override;

  private:
    // Presses the UI button of that name when it is shown and can be pressed; true when it was.
    bool Press(const char* name);
    bool AnyShown();

    float lastClick_ = -100.0f;   // seconds of real time of the last button press
    bool releaseMouse_ = false;   // a button press to release on this frame
    glm::vec2 pressedAt_{0.0f};   // screen pixels of that press
    bool reviveDecided_ = false;  // this level's revive offer was answered
    float shownSince_ = -1.0f;    // seconds of real time since which a button is shown; < 0: none
};

}  // namespace tarvex
