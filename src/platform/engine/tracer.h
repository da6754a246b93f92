// Tracer: JSON lines of what happened (frame, t, rt, kind and the kind's fields), written
// by the app or the headless harness when --trace is given. Emitting costs nothing when
// nobody listens. Game and engine code write through Trace() (trace.h).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/trace.h"

namespace eng {

class Tracer {
  public:
    using Sink = std::function<void(const nlohmann::json&)>;
    bool enabled() const { return static_cast<bool>(sink_); }
    void SetSink(Sink s) { sink_ = std::move(s); }
    void Emit(std::string_view kind, nlohmann::json fields = nlohmann::json::object());

  private:
    Sink sink_;
};

// One trace line as written to the file (no newline): compact JSON; bytes of text that are not
// valid UTF-8 (a log line or object name with byte 0xFF, say) are written as U+FFFD.
std::string TraceLine(const nlohmann::json& line);

}  // namespace eng
