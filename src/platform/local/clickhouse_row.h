// ClickHouseRow: one analytics event as a row of the table tarvex.events, written as the
// JSON line ClickHouse's `INSERT INTO tarvex.events FORMAT JSONEachRow` takes
// (tools/analytics/schema.sql holds the table):
//   {"event_time": UNIX_SECONDS, "installation_id": "...", "session_id": "...", "seq": N,
//    "app_version": "1.0.0", "name": "level_show", "param_keys": ["level", "days"],
//    "param_values": ["3", "0"], "days": 0}
// Parameter values go as text (integers in decimal, floats in their shortest exact form);
// "days" also gets its own column, -1 when the event carries none. A user property is the
// row named "user_property" with the property's name and value as its one parameter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/analytics.h"

namespace eng::local {

struct EventIds {
    std::string installationId;  // one per data folder
    std::string sessionId;       // one per launch
    std::string appVersion;
};

class ClickHouseRow {
  public:
    static std::string Event(const EventIds& ids, uint64_t seq, int64_t time, const std::string& name,
                             const std::vector<EventParameter>& parameters);
    static std::string UserProperty(const EventIds& ids, uint64_t seq, int64_t time, const std::string& name,
                                    const std::string& value);
    // A parameter's value as the text the row holds.
    static std::string ValueText(const EventParameter& p);
};

}  // namespace eng::local
