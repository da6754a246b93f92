#include "platform/engine/sqlite/sqlite_db.h"

#include "platform/engine/debug_log.h"
#include "platform/engine/engine_context.h"
#include "platform/engine/sqlite/damaged_file.h"

namespace eng {

namespace {

constexpr int kBusyMs = 100;  // lock wait of a statement (ms)

}  // namespace

SqliteDb::SqliteDb(std::string path, std::string schema, std::string tag)
    : path_(std::move(path)), schema_(std::move(schema)), tag_(std::move(tag)) {}

void SqliteDb::Problem(const std::string& what) {
    if (what == lastProblem_) return;
    lastProblem_ = what;
    if (Engine::Exists()) Engine::Get().log().Write(LogLevel::Warning, tag_ + " " + what);
}

bool SqliteDb::Exec(const char* sql) {
    const SqliteFailure f = connection().Exec(sql);
    if (f) Problem(path_ + ": " + f.message);
    return !f;
}

// Opens `file` and makes the tables; false with the connection closed when that fails.
// A damaged file is set aside and a fresh one opened, only while `mayMoveAside`.
bool SqliteDb::OpenFile(const std::string& file, bool mayMoveAside) {
    if (const SqliteFailure f = connection_.Open(file, kBusyMs)) {
        Problem(file + ": " + f.message);
        return false;
    }
    const SqliteFailure f = connection_.SetUp(SqliteDurability::Full, [this] { return connection_.Exec(schema_); });
    if (!f) {
        connection_.TellProblemsTo([this](std::string_view what) { Problem(path_ + ": " + std::string(what)); });
        return true;
    }
    connection_.Close();
    if (f.damaged() && file == path_ && mayMoveAside) {
        // Set the damaged file aside, with its journal files, and start a fresh one.
        std::string aside, error;
        if (SetAsideDamagedFile(path_, aside, error)) {
            Problem(path_ + ": " + f.message + "; set aside as " + aside + ", starting afresh");
            return OpenFile(path_, false);
        }
        Problem(path_ + ": " + f.message + "; cannot be set aside (" + error + ")");
        return false;
    }
    Problem(file + ": " + f.message);
    return false;
}

SqliteConnection& SqliteDb::connection() {
    if (connection_) return connection_;
    if (!path_.empty() && OpenFile(path_)) return connection_;
    if (!path_.empty()) Problem(path_ + " cannot be used; kept in memory for this run");
    const std::string keepPath = path_;
    path_.clear();
    OpenFile(":memory:");
    path_ = keepPath;
    return connection_;
}

}  // namespace eng
