/*
 * Builds each trace line as one JSON object and passes it to the sink; Trace() turns its typed
 * fields into JSON before handing them to Emit.
 */
#include "platform/engine/tracer.h"

#include "platform/engine/engine_context.h"

namespace eng {

void Tracer::Emit(std::string_view kind, nlohmann::json fields) {
    if (!sink_) return;
    Engine& e = Engine::Get();
    nlohmann::json line = {
        {"frame", e.time().frameCount}, {"t", e.time().time}, {"rt", e.time().realtime}, {"kind", kind}};
    // Fields go in after the four standard ones, so a field keyed "t" or "kind" replaces the
    // standard value.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    sink_(line);
}

std::string TraceLine(const nlohmann::json& line) {
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Trace(std::string_view kind, std::initializer_list<TraceField> fields) {
    if (!TraceEnabled()) return;
    nlohmann::json j = nlohmann::json::object();
    for (const TraceField& f : fields) {
        nlohmann::json& slot = j[std::string(f.key)];
        std::visit(
            [&slot](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, TracePairs>) {
                    // Set to an array up front, so that a list without pairs is written as [] and
                    // not as null.
                    slot = nlohmann::json::array();
                    for (const auto& [k, x] : v) slot.push_back({k, x});
                } else {
                    slot = v;
                }
            },
            f.value);
    }
    Engine::Get().tracer().Emit(kind, std::move(j));
}

bool TraceEnabled() { return Engine::Exists() && Engine::Get().tracer().enabled(); }

}  // namespace eng
