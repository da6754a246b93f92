// The autopilots' rule of thumb when they steer by sight: flip lanes when an obstacle is just
// ahead in the runner's lane and the other lane is clear, or when a key is just ahead in the
// other lane and both lanes are clear of obstacles.
#pragma once

namespace tarvex {

class Player;
class SpawnManager;

// lookAheadDegrees: how far along the track it looks; laneTolerance: the radial distance
// (world units) at which an object counts as in a lane.
bool WantsDodge(const Player& player, const SpawnManager& spawner, float lookAheadDegrees, float laneTolerance);

}  // namespace tarvex
