// Remote configuration holder: the game's configuration values by key (ad pacing, ad switches,
// update notice). The values are built into the game: creating the instance fills them in, so
// IsFetched is true from the start and the loading screen never waits for a fetch.
#pragma once

#include <map>
#include <string>

namespace tarvex {

class RemoteConfig {
  public:
    static RemoteConfig& GetInstance();
    bool IsFetched = false;
    std::map<std::string, std::string> configData;

  private:
    RemoteConfig();
};

}  // namespace tarvex
