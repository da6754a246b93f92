// The settings store's log lines, tagged "STORE:".
#pragma once

#include <string>

#include "platform/engine/debug_log.h"

namespace eng {

void LogStore(LogLevel level, const std::string& message);

}  // namespace eng
