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
    // The outermost line reuses the room of the last; a line written by a listener has its own.
    std::string nested;
    std::string& line = writing_ == 0 ? line_ : nested;
    line.assign(text);
    if (echo_) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
    // Every listener subscribed when the line came hears it, even one that cancels meanwhile.
    ++writing_;
    try {
        for (size_t i = 0, n = listeners_.size(); i < n; ++i) listeners_[i].fn(level, line);
    } catch (...) {
        --writing_;
        throw;
    }
    if (--writing_ > 0) return;
    for (Entry& e : joining_) listeners_.push_back(std::move(e));
    joining_.clear();
    for (int id : leaving_) std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    leaving_.clear();
}

int DebugLog::Subscribe(Listener l) {
    (writing_ > 0 ? joining_ : listeners_).push_back({nextId_, std::move(l)});
    return nextId_++;
}

void DebugLog::Unsubscribe(int id) {
    if (writing_ > 0) {
        // Not yet joined: it goes at once; otherwise after the line.
        if (std::erase_if(joining_, [id](const Entry& e) { return e.id == id; }) == 0) leaving_.push_back(id);
        return;
    }
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

DebugLog& Debug::Logger() { return Engine::Get().log(); }
void Debug::Log(std::string_view t) { Logger().Write(LogLevel::Log, t); }
void Debug::LogWarning(std::string_view t) { Logger().Write(LogLevel::Warning, t); }
void Debug::LogError(std::string_view t) { Logger().Write(LogLevel::Error, t); }

}  // namespace eng
