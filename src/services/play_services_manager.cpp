/*
 * Wraps the leaderboard service behind one registered component. Awake sets the service up and
 * starts a sign-in; the later calls ask the service itself whether the player is signed in, so no
 * sign-in state is kept here.
 */
#include "services/play_services_manager.h"

#include <exception>

#include "platform/leaderboard.h"

namespace tarvex {

void PlayServicesManager::Describe(eng::TypeBuilder<PlayServicesManager>& t) {
    t.Field("leaderboardId", &PlayServicesManager::leaderboardId);
}

void PlayServicesManager::Awake() {
    eng::DontDestroyOnLoad(gameObject());
    if (!Instance) {
        Instance = this;
        InitialPlayServices();
    } else if (Instance.Get() != this) {
        eng::Destroy(gameObject());
    }
}

void PlayServicesManager::InitialPlayServices() {
    // An exception from the set-up ends here instead of leaving Awake.
    try {
        eng::LeaderboardService& service = eng::Leaderboard();
        service.Initialize(eng::LeaderboardClientConfig{});
        service.Activate();
        Authenticate([](bool) {});
    } catch (const std::exception& e) {
        eng::Debug::Log(e.what());
    }
}

void PlayServicesManager::Authenticate(std::function<void(bool)> callback) {
    eng::Leaderboard().Authenticate(std::move(callback));
}

void PlayServicesManager::AddScoreLeaderboard(int score) {
    eng::LeaderboardService& service = eng::Leaderboard();
    if (!service.IsAuthenticated()) return;
    service.ReportScore(static_cast<int64_t>(score), leaderboardId, [](bool) {});
}

void PlayServicesManager::ShowLeaderboard(int currentScore) {
    if (eng::Leaderboard().IsAuthenticated()) {
        eng::Leaderboard().ShowLeaderboardUI();
        return;
    }
    // The sign-in may finish after this component is gone. The score is then skipped, but the
    // leaderboard still opens, as that needs only the service.
    eng::Ref<PlayServicesManager> self(this);
    Authenticate([self, currentScore](bool success) {
        if (!success) return;
        // AddScoreLeaderboard checks the signed-in state again before it reports.
        if (self) self->AddScoreLeaderboard(currentScore);
        eng::Leaderboard().ShowLeaderboardUI();
    });
}

}  // namespace tarvex
