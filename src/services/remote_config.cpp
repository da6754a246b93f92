#include "services/remote_config.h"

namespace tarvex {

RemoteConfig& RemoteConfig::GetInstance() {
    static RemoteConfig instance;
    return instance;
}

RemoteConfig::RemoteConfig() {
    configData = {{"inter_period", "30"},    {"enable_banner", "true"}, {"enable_inter", "true"},
                  {"enable_reward", "true"}, {"new_version", ""},       {"update_mode", "0"}};
    IsFetched = true;
}

}  // namespace tarvex
