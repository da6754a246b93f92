// Game events of the analytics catalogue (level shown, play, game over).
#pragma once

#include <string>

#include "services/tracker/vantro_enums.h"

namespace tarvex::VantroEventTracker {

class GeneralGameEventTracker {
  public:
    static void LogGameLevelShow(const std::string& level, const std::string& category = "");
    static void LogGamePlay(const std::string& level, const std::string& category = "");
    static void LogGameOver(const std::string& level, GameResult gameResult);
};

}  // namespace tarvex::VantroEventTracker
