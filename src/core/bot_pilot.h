// Autopilot for demos, soak runs, tests and simulated players: presses the space key (the
// same path as a player's tap) when an obstacle is just ahead in the runner's lane, or a key
// is just ahead in the other lane and the runner's lane is clear.
//
// Skill, for simulated players (`skilled`): the bot plays the level solver's winning taps,
// as a player who knows the level would; each tap comes `lateSeconds` late (give or take
// a quarter) and is left out with the chance `missRate`, so a level with
// many taps or tight gaps is lost more often. After a revive the schedule no longer fits
// the runner and the bot steers by sight as above. With `playOn` the bot also
// goes through the screens between attempts as a player does: it asks for the revive with
// the chance `reviveRate` when it is offered, declines it once "No thanks" shows, and presses
// the end screen's next (after a win) or try-again (after a loss) button. The chances are
// drawn from the engine's random generator, so a seed replays the same player.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace tarvex {

class Player;
class SpawnManager;

class BotPilot : public eng::Component {
  public:
    float lookAheadDegrees = 14.0f;  // degrees along the track the bot looks ahead
    float laneTolerance = 0.18f;     // radial distance (world units) at which an object counts as in a lane
    float lateSeconds = 0.0f;        // seconds of real time from seeing the need to tap to the tap
    float missRate = 0.0f;           // chance, 0 to 1, that a needed tap is not made
    float reviveRate = 0.0f;         // chance, 0 to 1, that the revive offer is taken up
    bool playOn = false;             // go on through the revive offer and the end screen
    bool skilled = false;            // play the solver's taps with the skill above
    float missHoldSeconds = 0.4f;    // seconds of real time a missed tap stays missed (the look-ahead's span)
    float clickGapSeconds = 0.6f;    // seconds of real time between two presses of screen buttons

    void Update() override;

  private:
    void Steer(float now);
    // The solver's taps with lateness and misses; false when the schedule no longer applies.
    bool FollowSchedule();
    void PlayOn(float now);
    // Presses the UI button of that name when it is shown; true when it was.
    bool Press(const char* name);

    eng::Ref<Player> player_;
    eng::Ref<SpawnManager> spawner_;
    float lastTap_ = -1.0f;        // seconds of real time at the last tap
    float pendingTap_ = -1.0f;     // seconds of real time of a late tap still to come; < 0: none
    float missedUntil_ = -1.0f;    // seconds of real time until which a missed need is not seen again
    float lastClick_ = -100.0f;    // seconds of real time of the last button press
    bool releaseMouse_ = false;    // a button press to release on this frame
    glm::vec2 pressedAt_{0.0f};    // screen pixels of that press
    bool reviveDecided_ = false;   // the revive offer of this attempt was answered
    bool runSeen_ = false;         // this attempt's run has started
    bool runBroken_ = false;       // the run stopped once (a revive): the schedule is off
    double runStart_ = 0.0;        // seconds of game time of the frame the run started in
    std::vector<float> schedule_;  // seconds after the run start of each tap to make
    size_t nextTap_ = 0;
};

}  // namespace tarvex
