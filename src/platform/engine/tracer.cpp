#include "platform/engine/tracer.h"

#include "platform/engine/engine_context.h"

namespace eng {

void Tracer::Emit(std::string_view kind, nlohmann::json fields) {
    if (!sink_) return;
    Engine& e = Engine::Get();
    nlohmann::json line = {{"frame", e.time().frameCount},
                           {"t", e.time().time},
                           {"rt", e.time().realtime},
                           {"kind", kind}};
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    sink_(line);
}

std::string TraceLine(const nlohmann::json& line) {
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Trace(std::string_view kind, nlohmann::json fields) {
    if (Engine::Exists()) Engine::Get().tracer().Emit(kind, std::move(fields));
}

bool TraceEnabled() { return Engine::Exists() && Engine::Get().tracer().enabled(); }

}  // namespace eng
