// Autopilot for demos, soak runs and tests: presses the space key (the same path as a
// player's tap) when an obstacle is just ahead in the runner's lane, or a key is just ahead
// in the other lane and the runner's lane is clear.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class Player;
class SpawnManager;

class BotPilot : public eng::Component {
  public:
    float lookAheadDegrees = 14.0f;  // degrees along the track the bot looks ahead
    float laneTolerance = 0.18f;     // radial distance (world units) at which an object counts as in a lane

    void Update() override;

  private:
    eng::Ref<Player> player_;
    eng::Ref<SpawnManager> spawner_;
    float lastTap_ = -1.0f;  // seconds of real time at the last tap
};

}  // namespace tarvex
