#include "platform/headless/headless_backend.h"

#include "platform/engine/data_dir.h"

namespace eng {

void HeadlessBackend::PollEvents(Engine& e) {
    // The boundary of a frame whose clock has moved on: what was asked of the world outside
    // is done first, so its answer reaches this frame whatever the real time it took.
    hold_.HoldAt(e.time().realtime, &e);
    scripts_.Poll(e);
}

void HeadlessBackend::Render(Engine&) {}

bool HeadlessBackend::OpenURL(const std::string& url) {
    urls_.push_back(url);
    // The URL is recorded even with no engine alive; only the log needs one.
    if (Engine::Exists()) Engine::Get().log().Write(LogLevel::Log, "URL: " + url + " (headless: not opened)");
    return true;
}

std::string HeadlessBackend::DefaultDataDir() const { return PerUserDataDir(); }

}  // namespace eng
