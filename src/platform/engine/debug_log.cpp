#include "platform/engine/debug_log.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/engine_context.h"

namespace eng {

const char* LogLevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Log:
            return "log";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

void DebugLog::Write(LogLevel level, std::string_view text) {
    if (!enabled_) return;
    const std::string line(text);
    if (echo_) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
    // Copy: a listener may subscribe or unsubscribe while we notify.
    auto ls = listeners_;
    for (auto& e : ls) e.fn(level, line);
}

int DebugLog::Subscribe(Listener l) {
    listeners_.push_back({nextId_, std::move(l)});
    return nextId_++;
}

void DebugLog::Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

DebugLog& Debug::Logger() { return Engine::Get().log(); }
void Debug::Log(std::string_view t) { Logger().Write(LogLevel::Log, t); }
void Debug::LogWarning(std::string_view t) { Logger().Write(LogLevel::Warning, t); }
void Debug::LogError(std::string_view t) { Logger().Write(LogLevel::Error, t); }

}  // namespace eng
