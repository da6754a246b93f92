#include "services/tracker/general_game_event_tracker.h"

#include "services/tracker/event_sink.h"

namespace tarvex::VantroEventTracker {

namespace {
EventParams ItemParams(const std::string& item) {
    EventParams p;
    if (!item.empty()) p.push_back({"item", item});
    return p;
}
EventParams LevelParams(const std::string& level, const std::string& category) {
    EventParams p{{"level", level}};
    if (!category.empty()) p.push_back({"category", category});
    return p;
}
}  // namespace

void GeneralGameEventTracker::LogGameLevelShow(const std::string& level, const std::string& category) {
    SendEvent("level_show", LevelParams(level, category));
}
void GeneralGameEventTracker::LogGamePlay(const std::string& level, const std::string& category) {
    SendEvent("game_play", LevelParams(level, category));
}
void GeneralGameEventTracker::LogGameOver(const std::string& level, GameResult r) {
    SendEvent("game_over", {{"result", Name(r)}, {"level", level}});
}

void GeneralGameEventTracker::LogShopOpen() { SendEvent("shop_open", {}); }
void GeneralGameEventTracker::LogShopClickBuyItem(const std::string& item) {
    SendEvent("shop_click_buy_item", ItemParams(item));
}
void GeneralGameEventTracker::LogShopBuySuccess(const std::string& item) {
    SendEvent("shop_buy_success", ItemParams(item));
}

}  // namespace tarvex::VantroEventTracker
