// GeneralGameEventTracker: the general analytics event catalogue. Each operation builds one
// event with fixed keys in a fixed order and sends it through FirebaseManager.LogEvent; an
// absent optional argument leaves its key out. "days" is DateTimePlayGame.GetDaysPassed,
// taken fresh for each event; "reason" on advertisement failures is "no_fills" when the
// device reports a connection as the event is built, else "no_internet". The enumerations
// travel as their names.
//
// Depends on FirebaseManager, DateTimePlayGame, ToolUtils.
#pragma once

#include <optional>
#include <string>

#include "services/event_param.h"
#include "services/tracker/vantro_enums.h"

namespace tarvex::VantroEventTracker {

class GeneralGameEventTracker {
  public:
    using Text = std::optional<std::string>;
    using Number = std::optional<int32_t>;

    // Pass-throughs for events outside the catalogue.
    static void LogEvent(const std::string& EventName);
    static void LogEvent(const std::string& EventName, const EventParams& eventParams);

    // Play.
    static void LogGameLevelShow(const std::string& level, const Text& category = std::nullopt);
    static void LogGameClickPlay(const std::string& level, const Text& category = std::nullopt);
    static void LogGameClickReplay(const std::string& level, const Text& category = std::nullopt);
    static void LogGameClickNext(const std::string& level, const Text& category = std::nullopt);
    static void LogGamePlay(const Text& level = std::nullopt, const Text& category = std::nullopt);
    static void LogGameOver(const std::string& level, GameResult gameResult, const Number& progress = std::nullopt,
                            const Number& gold = std::nullopt, const Text& category = std::nullopt);

    // Shop.
    static void LogShopOpen();
    static void LogShopClickBuyItem(const Text& item);
    static void LogShopBuyConfirm(const Text& item);
    static void LogShopBuyCancel(const Text& item);
    static void LogShopBuySuccess(const Text& item);
    static void LogShopBuyFail(const Text& item);

    // Prompts and notifications.
    static void LogRateMeClick();
    static void LogRateMeNativeShow();
    static void LogNotificationLocalClick(const std::string& title, const std::string& body);
    static void LogNotificationRemoteClick(const std::string& title, const std::string& body);
    static void LogDialogSoftUpdateShow(const std::string& current_version, const std::string& new_version);
    static void LogDialogSoftUpdateClick(const std::string& current_version, const std::string& new_version);
    static void LogDialogSoftUpdateCancel(const std::string& current_version, const std::string& new_version);
    static void LogDialogForceUpdateShow(const std::string& current_version, const std::string& new_version);
    static void LogDialogForceUpdateClick(const std::string& current_version, const std::string& new_version);

    // Rewarded advertisements.
    static void LogRewardClickToShow(AdsType adsType, AdsSource adsSource);
    static void LogRewardShow(AdsType adsType, AdsSource adsSource);
    static void LogRewardShowFail(AdsType adsType, AdsSource adsSource, const Text& error = std::nullopt);
    static void LogRewardClick(AdsType adsType, AdsSource adsSource);
    static void LogRewardComplete(AdsType adsType, AdsSource adsSource);
    static void LogRewardSkip(AdsType adsType, AdsSource adsSource);

    // Interstitials and banners.
    static void LogInterCanShow(AdsSource adsSource = AdsSource::EndGame);
    static void LogInterShowFail(const Text& error = std::nullopt, AdsSource adsSource = AdsSource::EndGame);
    static void LogInterClickToShow(AdsSource adsSource = AdsSource::EndGame);
    static void LogInterShow(AdsSource adsSource = AdsSource::EndGame);
    static void LogInterClose(AdsSource adsSource = AdsSource::EndGame);
    static void LogInterClick(AdsSource adsSource = AdsSource::EndGame);
    static void LogBannerShow();
    static void LogBannerClick();
    static void LogBannerShowFail(const Text& error = std::nullopt);

    // Purchases.
    static void LogIAPClick(const std::string& productName);
    static void LogIAPShow(const std::string& productName);
    static void LogIAPSuccess(const std::string& productName);
    static void LogIAPFail(const std::string& productName, const std::string& reason);

    // The user property "user_first_open_time": the current Unix seconds in decimal. Goes
    // to the service directly, not through LogEvent's gate.
    static void LogFirstOpenTime();
};

}  // namespace tarvex::VantroEventTracker
