// Installation and session ids of the analytics events: random 128-bit ids written as 32
// lower-case hex digits. The installation id is made once per data folder and kept in its
// file `installation_id`; the session id is new for every launch.
#pragma once

#include <string>

namespace eng::local {

class InstallationId {
  public:
    // 32 hex digits from the system's random device (never the game's seeded generator:
    // two players started with the same --seed are still two players).
    static std::string NewId();
    // True for exactly 32 lower-case hex digits.
    static bool IsId(const std::string& text);
    // The id kept in `<dataDir>/installation_id`, made and stored (written whole, then
    // renamed into place) when missing. A file that holds no id is replaced, with the reason
    // in `warning`; a folder that cannot be written gives a fresh id for this run only, also
    // with a warning. An empty `dataDir` gives a fresh id.
    static std::string LoadOrCreate(const std::string& dataDir, std::string* warning);
};

}  // namespace eng::local
