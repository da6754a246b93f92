/*
 * Writes each event to the debug log unconditionally, and builds the trace pairs only when tracing
 * is enabled, so an untraced event costs one string.
 */
#include "services/tracker/event_sink.h"

#include "platform/engine.h"

namespace tarvex::VantroEventTracker {

void SendEvent(const std::string& name, const EventParams& params) {
    std::string line = "VanLogEvent: " + name;
    for (const auto& [k, v] : params) line += " " + k + "=" + v;
    eng::Debug::Log(line);
    if (eng::TraceEnabled())
        eng::Trace("analytics", {{"name", name}, {"params", eng::TracePairs(params.begin(), params.end())}});
}

}  // namespace tarvex::VantroEventTracker
