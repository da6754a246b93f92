// Button and dialog events of the analytics catalogue.
#pragma once

#include <string>

namespace tarvex::VantroEventTracker {

class GameEventTracker {
  public:
    static void LogClickGoHomeButton();
    static void LogClickTryAgainButton();
    static void LogClickNextGameButton();
    static void LogClickRankingButton();
    static void LogClickShopButton();
    static void LogReviveDialogShow(const std::string& level);
};

}  // namespace tarvex::VantroEventTracker
