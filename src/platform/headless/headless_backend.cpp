#include "platform/headless/headless_backend.h"

#include <cstdlib>
#include <filesystem>

namespace eng {

void HeadlessBackend::PollEvents(Engine& e) { scripts_.Poll(e); }

void HeadlessBackend::Render(Engine&) {}

bool HeadlessBackend::OpenURL(const std::string& url) {
    urls_.push_back(url);
    return true;
}

std::string HeadlessBackend::DefaultDataDir() const {
    namespace fs = std::filesystem;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "tarvex").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share/tarvex").string();
    return (fs::temp_directory_path() / "tarvex").string();
}

}  // namespace eng
