#include "services/tracker/event_sink.h"

#include "platform/engine.h"

namespace tarvex::VantroEventTracker {

void SendEvent(const std::string& name, const EventParams& params) {
    std::string line = "VanLogEvent: " + name;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [k, v] : params) {
        line += " " + k + "=" + v;
        list.push_back({k, v});
    }
    eng::Debug::Log(line);
    eng::Trace("analytics", {{"name", name}, {"params", list}});
}

}  // namespace tarvex::VantroEventTracker
