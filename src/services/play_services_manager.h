// Leaderboard manager. No scene or template creates one, so Instance stays absent and
// callers skip their leaderboard calls; a manager that exists logs each reported score.
#pragma once

#include "platform/engine.h"

namespace tarvex {

class PlayServicesManager : public eng::Component {
  public:
    static inline eng::Ref<PlayServicesManager> Instance;
    void ShowLeaderboard(int /*currentScore*/) {}
    void AddScoreLeaderboard(int score) { eng::Debug::Log("Vanlog: leaderboard score " + std::to_string(score)); }
};

}  // namespace tarvex
