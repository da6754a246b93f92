/*
 * Takes one SQL statement through prepare, bind, step and column reads, in that order. A null
 * stmt_ turns binds into no-ops and reads into default values, so callers may chain them without
 * checking the prepare. The connection is kept by pointer and must outlive the statement's use.
 */
#include "platform/engine/sqlite/sqlite_statement.h"

#include <sqlite3.h>

#include "platform/engine/sqlite/sqlite_connection.h"
#include "platform/engine/sqlite/sqlite_db.h"

namespace eng {

Statement::Statement(SqliteDb& db, const char* sql) : Statement(db.connection(), sql) {}

int Statement::Prepare(SqliteConnection& db, const char* sql) {
    Finalize();
    db_ = &db;
    prepared_ = sqlite3_prepare_v2(db.get(), sql, -1, &stmt_, nullptr);
    if (prepared_ != SQLITE_OK) {
        TellFailure();
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    return prepared_;
}

void Statement::Finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

Statement& Statement::Bind(int index, int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

int Statement::Step() {
    // With nothing prepared yet, prepared_ is still 0, so SQLITE_MISUSE is returned instead of a
    // success code.
    if (!stmt_) return prepared_ != SQLITE_OK ? prepared_ : SQLITE_MISUSE;
    return sqlite3_step(stmt_);
}

bool Statement::Row() {
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) TellFailure();
    return false;
}

bool Statement::Done() {
    if (!stmt_) return false;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE) return true;
    TellFailure();
    return false;
}

void Statement::Reset() {
    // The result is dropped because sqlite3_reset only repeats the error the last step already
    // returned.
    if (stmt_) sqlite3_reset(stmt_);
}

int Statement::Type(int column) const { return stmt_ ? sqlite3_column_type(stmt_, column) : SQLITE_NULL; }

int64_t Statement::Int(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

double Statement::Real(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0; }

std::string Statement::Text(int column) const { return std::string(TextView(column)); }

std::string_view Statement::TextView(int column) const {
    if (!stmt_) return {};
    // The text is fetched before its length: sqlite3_column_text may convert the value, and
    // sqlite3_column_bytes then measures the converted form. A NULL column gives an empty view.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string_view();
}

void Statement::TellFailure() const { db_->Tell(sqlite3_errmsg(db_->get())); }

}  // namespace eng
