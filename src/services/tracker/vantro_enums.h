// The enumerations that travel inside analytics events, always as the value's name.
#pragma once

namespace tarvex::VantroEventTracker {

enum class GameResult { Win = 0, Lose = 1, Skip = 2 };
enum class AdsType {
    Revive = 0,
    Diamond = 1,
    Gold = 2,
    Skip = 3,
    Energy = 4,
    Cash = 5,
    Spinner = 6,
    MoreTurnRewardItem = 7,
    BuyItem = 8,
    Unlock = 9,
    X2Reward = 10,
    ChangeName = 11
};
enum class AdsSource {
    Lobby = 0,
    InGame = 1,
    EndGame = 2,
    Shop = 3,
    Chest = 4,
    OfflineEarning = 5,
    JourneyCity = 6,
    Spinner = 7,
    Inventory = 8
};

const char* Name(GameResult v);
const char* Name(AdsType v);
const char* Name(AdsSource v);

}  // namespace tarvex::VantroEventTracker
