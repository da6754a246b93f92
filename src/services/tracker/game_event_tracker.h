// GameEventTracker: this game's additions to the analytics event catalogue (lobby and
// end-screen buttons, the revive dialog, the remote configuration's arrival).
#pragma once

#include <string>

#include "services/tracker/general_game_event_tracker.h"

namespace tarvex::VantroEventTracker {

class GameEventTracker : public GeneralGameEventTracker {
  public:
    static void LogClickShopButton();
    static void LogClickRankingButton();
    static void LogClickGoHomeButton();
    static void LogClickTryAgainButton();
    static void LogClickNextGameButton();
    static void LogReviveDialogShow(const std::string& level);
    static void LogRemoteConfigFetched();
};

}  // namespace tarvex::VantroEventTracker
