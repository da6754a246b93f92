#include "services/tracker/general_game_event_tracker.h"

#include "platform/engine.h"

namespace tarvex::VantroEventTracker {

namespace {
void Emit(const std::string& name, const std::string& level, const std::string& category) {
    eng::Debug::Log("VanLogEvent: " + name + " level=" + level + (category.empty() ? "" : " category=" + category));
    eng::Trace("analytics", {{"name", name}, {"params", nlohmann::json::array({{"level", level}, {"category", category}})}});
}
}  // namespace

void GeneralGameEventTracker::LogGameLevelShow(const std::string& level, const std::string& category) {
    Emit("level_show", level, category);
}
void GeneralGameEventTracker::LogGamePlay(const std::string& level, const std::string& category) {
    Emit("game_play", level, category);
}

}  // namespace tarvex::VantroEventTracker
