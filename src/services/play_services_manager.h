// Leaderboard manager. Absent until the leaderboard service is wired in: Instance stays null
// and callers skip their score reports.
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
