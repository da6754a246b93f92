// Remote configuration holder. For now the embedded defaults are the whole configuration:
// creating the instance "fetches" them at once, so IsFetched is true from the start.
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
