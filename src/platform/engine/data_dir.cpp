/*
 * Chooses the per-user data folder, makes it, and recognises the names of the files kept there.
 * PerUserDataDir collects what the environment and the user database say and leaves the choice to
 * PerUserDataDirFrom, which takes the first absolute path. MakeDataDir then creates the chosen
 * folder level by level.
 */
#include "platform/engine/data_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace eng {

namespace {

bool Absolute(const char* p) { return p && *p == '/'; }

}  // namespace

std::string PerUserDataDirFrom(const char* xdgDataHome, const char* home, const char* userHome, std::string* why) {
    namespace fs = std::filesystem;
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
    // The strings of `entry` lie in this buffer, so it must outlive the use of userHome in the
    // call below. A failed lookup leaves userHome null, which counts as unset.
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) userHome = found->pw_dir;
    return PerUserDataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), userHome, why);
}

bool MakeDataDir(const std::string& folder, std::error_code& error) {
    namespace fs = std::filesystem;
    error.clear();
    fs::path made;
    // For "/a/b" this tries "/", "/a" and "/a/b" in turn; a level already there answers EEXIST and
    // keeps its permissions.
    for (const fs::path& part : fs::path(folder)) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    // EEXIST also comes back for a plain file, hence this last test. is_directory reports no error
    // for such a file, so the code is filled in by hand.
    if (!fs::is_directory(folder, error)) {
        if (!error) error = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    return true;
}

bool IsDataFileName(std::string_view name) {
    // Each with what is made beside it: journals (-wal, -shm, -journal), set-aside copies
    // (.corrupt-...), temporary and rotated files (.tmp, .new, .1).
    static constexpr std::array<std::string_view, 9> kStems = {
        "settings.db",     "remote_config.db", "leaderboard.db", "notifications.db", "store_review.db",
        "installation_id", "analytics.jsonl",  "window.json",    "tarvex.lock"};
    // Matches by prefix: "settings.db-wal" counts, "my_settings.db" does not. A name shorter than
    // the stem is compared whole and simply differs.
    for (std::string_view stem : kStems)
        if (name.substr(0, stem.size()) == stem) return true;
    return false;
}

}  // namespace eng
