// PlayServicesManager: the one leaderboard, the highest level reached. At start-up it sets
// the leaderboard service up and signs the player in silently; it reports the level number
// of every won level while signed in, and shows the service's leaderboard screen for the
// lobby's ranking button, signing in first (and reporting the current level) when needed.
// A service that fails to set up is logged and the game goes on without it.
//
// One registered instance, kept across scene loads; a later one destroys its own object.
// Callers skip their calls while there is no Instance (a weak handle).
// Depends on platform/leaderboard.h.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"

namespace tarvex {

class PlayServicesManager : public eng::Component {
  public:
    static inline eng::Ref<PlayServicesManager> Instance;

    // The leaderboard's identifier, as the leaderboard service issued it for this game.
    std::string leaderboardId = "CgkIq8vT1pQXEAIQAQ";

    static void Describe(eng::TypeBuilder<PlayServicesManager>& t);

    // Registers the first manager and sets the service up; a later one destroys its own
    // object. Either way the object is kept across scene loads.
    void Awake() override;

    void InitialPlayServices();
    void Authenticate(std::function<void(bool)> callback);
    // Reports `score` (a level number from 1) when signed in; nothing otherwise.
    void AddScoreLeaderboard(int score);
    // Shows the leaderboard; signed out, signs in first and reports currentScore on success.
    void ShowLeaderboard(int currentScore);
};

}  // namespace tarvex
