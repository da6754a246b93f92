// Game events of the analytics catalogue (level shown, play, game over, shop).
#pragma once

#include <string>

#include "services/tracker/vantro_enums.h"

namespace tarvex::VantroEventTracker {

class GeneralGameEventTracker {
  public:
    static void LogGameLevelShow(const std::string& level, const std::string& category = "");
    static void LogGamePlay(const std::string& level, const std::string& category = "");
    static void LogGameOver(const std::string& level, GameResult gameResult);
    static void LogShopOpen();
    // The store passes no item (empty): the event then has no "item".
    static void LogShopClickBuyItem(const std::string& item = "");
    static void LogShopBuySuccess(const std::string& item = "");
};

}  // namespace tarvex::VantroEventTracker
