/*
 * Turns an enumeration value into its event text by using its number as an index into a table.
 */
#include "services/tracker/vantro_enums.h"

namespace tarvex::VantroEventTracker {

// In all three tables the entries must follow the enumerators' numbers: AdsSource::Shop is 3 and
// picks the fourth entry.
const char* Name(GameResult v) {
    static const char* n[] = {"Win", "Lose", "Skip"};
    return n[static_cast<int>(v)];
}
const char* Name(AdsType v) {
    static const char* n[] = {"Revive",  "Diamond", "Gold",     "Skip",
                              "Energy",  "Cash",    "Spinner",  "MoreTurnRewardItem",
                              "BuyItem", "Unlock",  "X2Reward", "ChangeName"};
    return n[static_cast<int>(v)];
}
const char* Name(AdsSource v) {
    static const char* n[] = {"Lobby",          "InGame",      "EndGame", "Shop",     "Chest",
                              "OfflineEarning", "JourneyCity", "Spinner", "Inventory"};
    return n[static_cast<int>(v)];
}

}  // namespace tarvex::VantroEventTracker
