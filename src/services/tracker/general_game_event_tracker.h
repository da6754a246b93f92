// Game events of the analytics catalogue. Until the analytics service is wired in, events
// are written to the debug log with their catalogue names.
#pragma once

#include <string>

namespace tarvex::VantroEventTracker {

class GeneralGameEventTracker {
public:
    static void LogGameLevelShow(const std::string& level, const std::string& category = "");
    static void LogGamePlay(const std::string& level, const std::string& category = "");
};

}  // namespace tarvex::VantroEventTracker
