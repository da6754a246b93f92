/*
 * Forwards each call straight to FirebaseManager::LogEvent under a fixed event name and keeps no
 * state. The shop click adds the day count and the revive dialog adds the level; the other events
 * are a bare name.
 */
#include "services/tracker/game_event_tracker.h"

#include "services/firebase_manager.h"
#include "util/date_time_play_game.h"

namespace tarvex::VantroEventTracker {

void GameEventTracker::LogClickShopButton() {
    // GetDaysPassed fixes the run's reference moment if nothing has asked for it yet.
    FirebaseManager::LogEvent("click_shop_button", {"days", DateTimePlayGame::GetDaysPassed()});
}
void GameEventTracker::LogClickRankingButton() { FirebaseManager::LogEvent("click_ranking_button"); }
void GameEventTracker::LogClickGoHomeButton() { FirebaseManager::LogEvent("click_go_home_button"); }
void GameEventTracker::LogClickTryAgainButton() { FirebaseManager::LogEvent("click_try_again_button"); }
void GameEventTracker::LogClickNextGameButton() { FirebaseManager::LogEvent("click_next_game_button"); }
void GameEventTracker::LogReviveDialogShow(const std::string& level) {
    FirebaseManager::LogEvent("revive_dialog_show", {"level", level});
}
void GameEventTracker::LogRemoteConfigFetched() { FirebaseManager::LogEvent("remoteconfig_fetched"); }

}  // namespace tarvex::VantroEventTracker
