/*
 * Streams an engine's trace lines, and its log lines turned into trace lines, to one file between
 * Attach and Finish.
 */
#include "platform/engine/trace_file.h"

#include <stdexcept>

#include "platform/engine/engine_context.h"

namespace eng {

TraceFile::TraceFile(const std::string& path) : out_(path, std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot write the trace file " + path);
}

TraceFile::~TraceFile() = default;

void TraceFile::Attach(Engine& engine) {
    engine_ = &engine;
    engine.tracer().SetSink([this](const nlohmann::json& j) { out_ << TraceLine(j) << '\n'; });
    logSubscription_ = engine.log().Subscribe([this](LogLevel l, const std::string& text) {
        engine_->tracer().Emit("log", {{"level", LogLevelName(l)}, {"text", text}});
    });
}

void TraceFile::Finish() {
    if (!engine_) return;
    // The end line goes out first, while the sink is still set: Emit drops a line when there is no
    // sink.
    engine_->tracer().Emit("end");
    engine_->tracer().SetSink(nullptr);
    engine_->log().Unsubscribe(logSubscription_);
    engine_ = nullptr;
    out_.close();
}

}  // namespace eng
