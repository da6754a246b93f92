// Leaderboard service: sign-in of the local player, best scores per leaderboard and the
// service's own leaderboard screen, as the game's face of it.
//
//   eng::LeaderboardService& l = eng::Leaderboard();
//   l.Initialize(eng::LeaderboardClientConfig{});   // may throw: set-up failed
//   l.Activate();                                   // the active social platform; may throw
//   l.Authenticate([](bool ok) { ... });            // the answer comes later
//   if (l.IsAuthenticated()) l.ReportScore(12, "CgkI...", [](bool ok) {});
//   l.ShowLeaderboardUI();
//
// Callbacks run on the main thread at the start of a later frame, never inside the call.
// Main thread only.
//
// The service is the engine's (its service set, filled by the host); the embedded default is
// platform/local's LocalLeaderboard (a local profile, best scores in SQLite in the data folder,
// a screen drawn in the game window). With none installed, sign-in fails and nothing is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

// The client's options; the game sets none.
struct LeaderboardClientConfig {};

class LeaderboardService {
  public:
    using Done = std::function<void(bool)>;

    virtual ~LeaderboardService() = default;
    // Throws std::runtime_error when the service cannot be set up.
    virtual void Initialize(const LeaderboardClientConfig& config) = 0;
    // Throws std::runtime_error when the service was not set up.
    virtual void Activate() = 0;
    virtual void Authenticate(Done done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, Done done) = 0;
    virtual void ShowLeaderboardUI() = 0;
};

// The current engine's service.
LeaderboardService& Leaderboard();

}  // namespace eng
