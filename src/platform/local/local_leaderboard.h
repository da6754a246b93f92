// LocalLeaderboard: the embedded leaderboard service (a checklist of what it implements,
// against platform/leaderboard.h):
//  - set-up and activation; `failSetUp` (--leaderboard-fail) makes set-up throw, as a
//    service that cannot start does;
//  - sign-in to the local profile (its name in <dataDir>/leaderboard.db, SQLite, WAL),
//    which succeeds once the service is set up and active;
//  - the best score of the local player per leaderboard in the same file: a report keeps
//    the higher of the stored and the reported score;
//  - the leaderboard screen drawn in the game window over the game: the board reported to
//    last, its players (the local player and the board's resident players, fixed entries
//    that stand in for the world) by rank with name and level, the local player's row
//    highlighted; "CLOSE" or the back button (Escape) closes it.
// Callbacks run at the start of the next frame. Its log lines carry the tag "LEADERBOARD:".
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/sqlite/sqlite_db.h"
#include "platform/leaderboard.h"
#include "platform/local/due_callbacks.h"

namespace eng::local {

struct LocalLeaderboardOptions {
    std::string dataDir;             // empty: kept in memory for this run only
    bool failSetUp = false;          // Initialize throws
    std::string playerName = "You";  // the local profile's name when the file has none
};

class LocalLeaderboard final : public LeaderboardService, public EngineSystem {
  public:
    static constexpr int kSortingOrder = 600;  // a platform screen: above the game and the ads (500)
    static constexpr int kRowsShown = 10;

    explicit LocalLeaderboard(LocalLeaderboardOptions options);
    static std::string PathIn(const std::string& dataDir) { return dataDir + "/leaderboard.db"; }

    void Initialize(const LeaderboardClientConfig& config) override;
    void Activate() override;
    void Authenticate(Done done) override;
    bool IsAuthenticated() const override { return authenticated_; }
    void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override;
    void ShowLeaderboardUI() override;
    void OnAttached(Engine& engine) override { engine_ = &engine; }
    void OnDetached() override { engine_ = nullptr; }
    void OnFrameBegin() override;

    struct Entry {
        int rank = 0;  // 1 = best
        std::string name;
        int64_t score = 0;
        bool isLocalPlayer = false;
    };
    // The board as the screen shows it: every player by rank (equal scores share a rank; the
    // local player goes first among equals). Without a score the local player is left out.
    std::vector<Entry> Board(const std::string& leaderboardId) const;
    // The local player's best on that board, or -1 when none was reported.
    int64_t BestScore(const std::string& leaderboardId) const;
    // The board reported to last, or empty.
    std::string LastBoard() const;
    // The screen's root while it is shown ("LeaderboardScreen"), else null.
    GameObject* screen() const { return screen_.Get(); }
    void CloseScreen();

  private:
    std::string PlayerName() const;

    LocalLeaderboardOptions options_;
    mutable SqliteDb db_;
    bool initialized_ = false;
    bool active_ = false;
    bool authenticated_ = false;
    Ref<GameObject> screen_;
    Engine* engine_ = nullptr;  // the engine whose frames call this service
    DueCallbacks due_;
};

}  // namespace eng::local
