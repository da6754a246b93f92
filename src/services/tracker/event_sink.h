// Where catalogue events go: the debug log ("VanLogEvent: ") and the trace (kind
// "analytics"), with their names and parameters in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarvex::VantroEventTracker {

using EventParams = std::vector<std::pair<std::string, std::string>>;
void SendEvent(const std::string& name, const EventParams& params);

}  // namespace tarvex::VantroEventTracker
