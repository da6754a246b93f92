#include "services/tracker/game_event_tracker.h"

#include "services/tracker/event_sink.h"

namespace tarvex::VantroEventTracker {

void GameEventTracker::LogClickGoHomeButton() { SendEvent("click_go_home_button", {}); }
void GameEventTracker::LogClickTryAgainButton() { SendEvent("click_try_again_button", {}); }
void GameEventTracker::LogClickNextGameButton() { SendEvent("click_next_game_button", {}); }
void GameEventTracker::LogClickRankingButton() { SendEvent("click_ranking_button", {}); }
void GameEventTracker::LogClickShopButton() { SendEvent("click_shop_button", {}); }
void GameEventTracker::LogReviveDialogShow(const std::string& level) {
    SendEvent("revive_dialog_show", {{"level", level}});
}

}  // namespace tarvex::VantroEventTracker
