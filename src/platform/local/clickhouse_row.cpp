/*
 * Turns analytics events and user properties into single JSON lines for insertion into a table.
 * Both public builders reduce their input to parallel lists of keys and text values, then hand
 * them to one shared function that fixes the columns. Nothing is kept between calls, so the caller
 * supplies the ids, sequence number and time.
 */
#include "platform/local/clickhouse_row.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace eng::local {

namespace {

std::string Row(const EventIds& ids, uint64_t seq, int64_t time, const std::string& name,
                const std::vector<std::string>& keys, const std::vector<std::string>& values, int64_t days) {
    // The ordered type writes the columns in the order listed; the plain json type would sort them
    // by name.
    const nlohmann::ordered_json row = {{"event_time", time},
                                        {"installation_id", ids.installationId},
                                        {"session_id", ids.sessionId},
                                        {"seq", seq},
                                        {"app_version", ids.appVersion},
                                        {"name", name},
                                        {"param_keys", keys},
                                        {"param_values", values},
                                        {"days", days}};
    // Indent -1 keeps the row on one line. Invalid UTF-8 becomes the replacement character, where
    // the default handler would throw.
    return row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
