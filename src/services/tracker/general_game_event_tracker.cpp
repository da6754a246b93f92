/*
 * Turns typed calls into an event name plus a flat list that alternates keys and values.
 * File-local helpers hold the key order for each family of events, so a change to a helper changes
 * the whole family at once; events with a shape of their own spell out their list and call Send
 * directly. The events built here end in FirebaseManager::LogEvent, while the first-open time is a
 * user property and takes a separate path to the analytics service.
 */
#include "services/tracker/general_game_event_tracker.h"

#include <initializer_list>

#include "platform/analytics.h"
#include "services/firebase_manager.h"
#include "util/date_time_play_game.h"
#include "util/tool_utils.h"

namespace tarvex::VantroEventTracker {

namespace {

// Counts whole 24-hour periods since the first play, not calendar days. DateTimePlayGame keeps its
// reference moment for the run, so a session that crosses a 24-hour mark goes on reporting the
// same number.
EventParam Days() { return DateTimePlayGame::GetDaysPassed(); }

// Tests the connection, not the failure itself: while the device is online every failure is
// labelled "no_fills", whatever its cause. The separate "error" value carries the detail.
EventParam Reason() { return ToolUtils::IsInternetAvailable() ? "no_fills" : "no_internet"; }

// The list lives on the caller's stack: an event is built without heap work.
void Send(const char* name, std::initializer_list<EventParam> params) { FirebaseManager::LogEvent(name, params); }

// Level is optional here because LogGamePlay may have none. Callers holding a plain string convert
// to a temporary Text, which lives until the call returns.
void LevelEvent(const char* name, const GeneralGameEventTracker::Text& level,
                const GeneralGameEventTracker::Text& category) {
    Send(name, {"level", level, "category", category, "days", Days()});
}

// With no item the event still goes out, carrying "days" alone.
void ItemEvent(const char* name, const GeneralGameEventTracker::Text& item) {
    Send(name, {"item", item, "days", Days()});
}

// The update dialogs are the one family here without "days"; their two versions are plain strings,
// so both keys are passed each time.
void VersionEvent(const char* name, const std::string& current, const std::string& next) {
    Send(name, {"current_version", current, "new_version", next});
}

// The Name overload is picked by the enumeration's type, so values that share a spelling, such as
// Spinner in AdsType and AdsSource, each use their own table.
void RewardEvent(const char* name, AdsType type, AdsSource source) {
    Send(name, {"type", Name(type), "source", Name(source), "days", Days()});
}

void InterEvent(const char* name, AdsSource source) { Send(name, {"source", Name(source), "days", Days()}); }

// Shared by the purchase events that need no reason; LogIAPFail builds its own list.
void ProductEvent(const char* name, const std::string& product) { Send(name, {"product", product, "days", Days()}); }

}  // namespace

// Both overloads pass their arguments on unchanged, so "days" is not added; a caller who wants it
// must supply it.
void GeneralGameEventTracker::LogEvent(const std::string& EventName) { FirebaseManager::LogEvent(EventName); }
void GeneralGameEventTracker::LogEvent(const std::string& EventName, const EventParams& eventParams) {
    FirebaseManager::LogEvent(EventName, eventParams);
}

void GeneralGameEventTracker::LogGameLevelShow(const std::string& level, const Text& category) {
    LevelEvent("level_show", level, category);
}
void GeneralGameEventTracker::LogGameClickPlay(const std::string& level, const Text& category) {
    LevelEvent("game_click_play", level, category);
}
void GeneralGameEventTracker::LogGameClickReplay(const std::string& level, const Text& category) {
    LevelEvent("game_click_replay", level, category);
}
void GeneralGameEventTracker::LogGameClickNext(const std::string& level, const Text& category) {
    LevelEvent("game_click_next", level, category);
}
// Both arguments may be absent, in which case the event holds "days" and nothing else.
void GeneralGameEventTracker::LogGamePlay(const Text& level, const Text& category) {
    LevelEvent("game_play", level, category);
}
// Each absent value drops its own key and leaves the order of the rest alone. For level "7", Win,
// no progress, gold 50 and no category, the event is result=Win, level=7, gold=50, then days.
void GeneralGameEventTracker::LogGameOver(const std::string& level, GameResult gameResult, const Number& progress,
                                          const Number& gold, const Text& category) {
    Send("game_over", {"result", Name(gameResult), "level", level, "progress", progress, "gold", gold, "category",
                       category, "days", Days()});
}

void GeneralGameEventTracker::LogShopOpen() { Send("shop_open", {"days", Days()}); }
void GeneralGameEventTracker::LogShopClickBuyItem(const Text& item) { ItemEvent("shop_click_buy_item", item); }
void GeneralGameEventTracker::LogShopBuyConfirm(const Text& item) { ItemEvent("shop_buy_confirm", item); }
void GeneralGameEventTracker::LogShopBuyCancel(const Text& item) { ItemEvent("shop_buy_cancel", item); }
void GeneralGameEventTracker::LogShopBuySuccess(const Text& item) { ItemEvent("shop_buy_success", item); }
void GeneralGameEventTracker::LogShopBuyFail(const Text& item) { ItemEvent("shop_buy_fail", item); }

void GeneralGameEventTracker::LogRateMeClick() { Send("rate_me_click", {"days", Days()}); }
void GeneralGameEventTracker::LogRateMeNativeShow() { Send("rate_me_native_show", {"days", Days()}); }
// Local and remote clicks share one event name and are told apart by "type", so the two literals
// must stay different.
void GeneralGameEventTracker::LogNotificationLocalClick(const std::string& title, const std::string& body) {
    Send("notification_click", {"type", "local", "title", title, "body", body, "days", Days()});
}
void GeneralGameEventTracker::LogNotificationRemoteClick(const std::string& title, const std::string& body) {
    Send("notification_click", {"type", "remote", "title", title, "body", body, "days", Days()});
}
void GeneralGameEventTracker::LogDialogSoftUpdateShow(const std::string& current_version,
                                                      const std::string& new_version) {
    VersionEvent("dialog_soft_update_show", current_version, new_version);
}
void GeneralGameEventTracker::LogDialogSoftUpdateClick(const std::string& current_version,
                                                       const std::string& new_version) {
    VersionEvent("dialog_soft_update_click", current_version, new_version);
}
void GeneralGameEventTracker::LogDialogSoftUpdateCancel(const std::string& current_version,
                                                        const std::string& new_version) {
    VersionEvent("dialog_soft_update_cancel", current_version, new_version);
}
// Unlike the soft dialog, the forced one has no cancel event, just show and click.
void GeneralGameEventTracker::LogDialogForceUpdateShow(const std::string& current_version,
                                                       const std::string& new_version) {
    VersionEvent("dialog_force_update_show", current_version, new_version);
}
void GeneralGameEventTracker::LogDialogForceUpdateClick(const std::string& current_version,
                                                        const std::string& new_version) {
    VersionEvent("dialog_force_update_click", current_version, new_version);
}

void GeneralGameEventTracker::LogRewardClickToShow(AdsType adsType, AdsSource adsSource) {
    RewardEvent("rewarded_click_to_show", adsType, adsSource);
}
void GeneralGameEventTracker::LogRewardShow(AdsType adsType, AdsSource adsSource) {
    RewardEvent("rewarded_show", adsType, adsSource);
}
// Written out instead of using RewardEvent because "reason" and "error" sit between "source" and
// "days". Without an error text, "reason" is still sent.
void GeneralGameEventTracker::LogRewardShowFail(AdsType adsType, AdsSource adsSource, const Text& error) {
    Send("rewarded_show_fail",
         {"type", Name(adsType), "source", Name(adsSource), "reason", Reason(), "error", error, "days", Days()});
}
void GeneralGameEventTracker::LogRewardClick(AdsType adsType, AdsSource adsSource) {
    RewardEvent("rewarded_click", adsType, adsSource);
}
void GeneralGameEventTracker::LogRewardComplete(AdsType adsType, AdsSource adsSource) {
    RewardEvent("rewarded_complete", adsType, adsSource);
}
void GeneralGameEventTracker::LogRewardSkip(AdsType adsType, AdsSource adsSource) {
    RewardEvent("rewarded_skip", adsType, adsSource);
}

// Called without an argument, this reports source=EndGame, the default in the declaration; the
// other interstitial events share that default.
void GeneralGameEventTracker::LogInterCanShow(AdsSource adsSource) { InterEvent("inters_can_show", adsSource); }
// The error comes before the source in the arguments, the reverse of LogRewardShowFail, so that it
// can be given alone. In the event "source" still comes first.
void GeneralGameEventTracker::LogInterShowFail(const Text& error, AdsSource adsSource) {
    Send("inters_show_fail", {"source", Name(adsSource), "reason", Reason(), "error", error, "days", Days()});
}
void GeneralGameEventTracker::LogInterClickToShow(AdsSource adsSource) {
    InterEvent("inters_click_to_show", adsSource);
}
void GeneralGameEventTracker::LogInterShow(AdsSource adsSource) { InterEvent("inters_show", adsSource); }
void GeneralGameEventTracker::LogInterClose(AdsSource adsSource) { InterEvent("inters_close", adsSource); }
void GeneralGameEventTracker::LogInterClick(AdsSource adsSource) { InterEvent("inters_click", adsSource); }
void GeneralGameEventTracker::LogBannerShow() { Send("banner_show", {"days", Days()}); }
void GeneralGameEventTracker::LogBannerClick() { Send("banner_click", {"days", Days()}); }
// Banner events have no "source" key, so a failure is described by the reason and the optional
// error alone.
void GeneralGameEventTracker::LogBannerShowFail(const Text& error) {
    Send("banner_show_fail", {"reason", Reason(), "error", error, "days", Days()});
}

void GeneralGameEventTracker::LogIAPClick(const std::string& productName) { ProductEvent("iap_click", productName); }
void GeneralGameEventTracker::LogIAPShow(const std::string& productName) { ProductEvent("iap_show", productName); }
void GeneralGameEventTracker::LogIAPSuccess(const std::string& productName) {
    ProductEvent("iap_success", productName);
}
// Here "reason" is the caller's own text. Reason() is not consulted, so the advertisement labels
// do not apply to this key.
void GeneralGameEventTracker::LogIAPFail(const std::string& productName, const std::string& reason) {
    Send("iap_fail", {"product", productName, "reason", reason, "days", Days()});
}

// Reads the clock at the moment of the call, not the first-play moment stored by DateTimePlayGame.
// Nothing here checks for an earlier call, so the caller decides when an opening counts as the
// first.
void GeneralGameEventTracker::LogFirstOpenTime() {
    eng::Analytics().SetUserProperty("user_first_open_time",
                                     std::to_string(ToolUtils::GetCurrentUnixTimestampSeconds()));
}

}  // namespace tarvex::VantroEventTracker
