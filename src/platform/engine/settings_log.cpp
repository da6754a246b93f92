/*
 * Passes tagged messages to the engine's log, dropping them while no Engine exists.
 */
#include "platform/engine/settings_log.h"

#include "platform/engine/engine_context.h"

namespace eng {

void LogStore(LogLevel level, const std::string& message) {
    if (Engine::Exists()) Engine::Get().log().Write(level, "STORE: " + message);
}

}  // namespace eng
