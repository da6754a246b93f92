#include "platform/local/clickhouse_row.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace eng::local {

namespace {

// One value as JSON text, bad UTF-8 replaced.
std::string Json(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The row's fields in ClickHouse's column order, written out by hand (an ordered JSON object
// would bring a second JSON type into the program for this one line).
std::string Row(const EventIds& ids, uint64_t seq, int64_t time, const std::string& name,
                const std::vector<std::string>& keys, const std::vector<std::string>& values, int64_t days) {
    return fmt::format(R"({{"event_time":{},"installation_id":{},"session_id":{},"seq":{},"app_version":{},)"
                       R"("name":{},"param_keys":{},"param_values":{},"days":{}}})",
                       time, Json(ids.installationId), Json(ids.sessionId), seq, Json(ids.appVersion), Json(name),
                       Json(keys), Json(values), days);
}

}  // namespace

std::string ClickHouseRow::ValueText(const EventParameter& p) {
    if (const auto* text = std::get_if<std::string>(&p.value)) return *text;
    if (const auto* whole = std::get_if<int64_t>(&p.value)) return std::to_string(*whole);
    return fmt::format("{}", std::get<double>(p.value));
}

std::string ClickHouseRow::Event(const EventIds& ids, uint64_t seq, int64_t time, const std::string& name,
                                 const std::vector<EventParameter>& parameters) {
    std::vector<std::string> keys, values;
    int64_t days = -1;
    for (const EventParameter& p : parameters) {
        keys.push_back(p.name);
        values.push_back(ValueText(p));
        // Only an integer fills the column: "days" sent as the text "3" stays in the lists but
        // leaves -1 here. If the name repeats, the last integer wins.
        if (p.name == "days") {
            if (const auto* whole = std::get_if<int64_t>(&p.value)) days = *whole;
        }
    }
    return Row(ids, seq, time, name, keys, values, days);
}

std::string ClickHouseRow::UserProperty(const EventIds& ids, uint64_t seq, int64_t time, const std::string& name,
                                        const std::string& value) {
    return Row(ids, seq, time, "user_property", {name}, {value}, -1);
}

}  // namespace eng::local
