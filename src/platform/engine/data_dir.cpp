/*
 * Picks the first absolute path among its candidates and appends the application's subfolder; it
 * only builds the path and creates nothing on disk.
 */
#include "platform/engine/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace eng {

namespace {

bool Absolute(const char* p) { return p && *p == '/'; }

}  // namespace

std::string PerUserDataDirFrom(const char* xdgDataHome, const char* home, const char* userHome, std::string* why) {
    namespace fs = std::filesystem;
    // A relative or empty value falls through to the next: XDG_DATA_HOME "data" with HOME
    // "/home/u" gives "/home/u/.local/share/tarvex".
    if (Absolute(xdgDataHome)) return (fs::path(xdgDataHome) / "tarvex").string();
    if (Absolute(home)) return (fs::path(home) / ".local/share/tarvex").string();
    if (Absolute(userHome)) return (fs::path(userHome) / ".local/share/tarvex").string();
    if (why)
        *why =
            "neither XDG_DATA_HOME nor HOME is set to an absolute path and the user database "
            "gives no home directory for user " +
            std::to_string(::getuid());
    return "";
}

std::string PerUserDataDir(std::string* why) {
    const char* userHome = nullptr;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // pw_dir points into buffer, so buffer must outlive the call below. A user without an entry
    // gives 0 with found null, hence both tests.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) userHome = found->pw_dir;
    return PerUserDataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), userHome, why);
}

}  // namespace eng
