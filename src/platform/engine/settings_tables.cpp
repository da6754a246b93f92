/*
 * Works out the shape of the tables in a settings file, puts the game's own table in place and
 * reads the rows into memory. ReadShape is the shared test: Prepare uses it to create, keep or
 * rename kv, and Load uses it to choose which tables it can read. Prepare has to come before Load,
 * which counts the rows of the table just renamed, and ReportFound after both, since it prints
 * that count. Load also records the tables that the two deletes go through.
 */
#include "platform/engine/settings_tables.h"

#include <fmt/format.h>

#include <chrono>

#include "platform/engine/settings_log.h"
#include "platform/engine/sqlite/sqlite_statement.h"

namespace eng {

namespace {

// ReadShape must accept exactly this table as `own`. If the two drift apart, Prepare renames kv
// again at every start.
constexpr const char* kCreateTable = "CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) STRICT";
constexpr const char* kFoundPrefix = "kv_found_";

std::string Quoted(const std::string& name) {
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

long long UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// What a table looks like, as far as the store cares.
struct TableShape {
    bool exists = false;
    bool own = false;          // exactly the game's table
    bool keyAndValue = false;  // it has columns named key and value to read
    std::string columns;       // for messages: "key TEXT, value TEXT"
};

SqliteFailure ReadShape(SqliteConnection& db, const std::string& table, TableShape& shape) {
    shape = {};
    bool strict = false;
    {
        // The columns used are 0 the schema, 2 the type and 5 the STRICT flag. A table of the same
        // name in another schema, such as temp, is passed over, and a view counts as existing but
        // never as strict.
        Statement s(db, "PRAGMA table_list(" + Quoted(table) + ")");
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW)
            if (s.Text(0) == "main") {
                shape.exists = true;
                strict = s.Int(5) != 0 && s.Text(2) == "table";
            }
        if (rc != SQLITE_DONE) return db.FailureOf(rc);
    }
    if (!shape.exists) return {};
    // table_xinfo also lists generated and hidden columns, which table_info leaves out, so a table
    // with one of those is not mistaken for the game's.
    Statement s(db, "PRAGMA table_xinfo(" + Quoted(table) + ")");
    bool key = false, value = false, exact = true;
    int count = 0, rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        const std::string name = s.Text(1), type = s.Text(2);
        const int64_t pk = s.Int(5);
        if (!shape.columns.empty()) shape.columns += ", ";
        shape.columns += type.empty() ? name : name + " " + type;
        key = key || name == "key";
        value = value || name == "value";
        ++count;
        if (count == 1) exact = exact && name == "key" && type == "TEXT" && pk == 1;
        if (count == 2) exact = exact && name == "value" && type == "ANY" && pk == 0;
    }
    if (rc != SQLITE_DONE) return db.FailureOf(rc);
    shape.keyAndValue = key && value;
    // `exact` looks at the first two columns only, so the count is needed: key, value and a third
    // column leave `exact` true with a count of 3.
    shape.own = strict && exact && count == 2;
    if (!strict) shape.columns += "; not STRICT";
    return {};
}

// The value column of a row of settings.
StoredValue ReadValue(const Statement& s, bool loose, std::pmr::memory_resource* memory) {
    switch (s.Type(1)) {
        case SQLITE_INTEGER:
            return StoredValue::Int(s.Int(1), loose);
        case SQLITE_FLOAT:
            return StoredValue::Real(s.Real(1), loose);
        case SQLITE_TEXT:
            return StoredValue::Text(s.TextView(1), loose, memory);
        default:
            return StoredValue::Other(loose);
    }
}

}  // namespace

SqliteFailure SettingsTables::Prepare(SqliteConnection& db) {
    TableShape shape;
    if (SqliteFailure f = ReadShape(db, "kv", shape)) return f;
    if (!shape.exists) return db.Exec(kCreateTable);
    if (shape.own) return {};
    std::string name;
    if (SqliteFailure f = UniqueFoundName(db, name)) return f;
    // The rename and the new table commit together, so a failure between them cannot leave the
    // file without a kv table. IMMEDIATE takes the write lock before anything is changed.
    SqliteFailure f = db.Exec("BEGIN IMMEDIATE");
    if (!f) f = db.Exec("ALTER TABLE kv RENAME TO " + Quoted(name));
    if (!f) f = db.Exec(kCreateTable);
    if (!f) f = db.Exec("COMMIT");
    if (f) {
        // SQLite ends the transaction itself on some errors, and there is none if BEGIN failed.
        // ROLLBACK is sent only while one is open.
        if (!sqlite3_get_autocommit(db.get())) db.Exec("ROLLBACK");
        return f;
    }
    found_ = {name, shape.columns, shape.keyAndValue};
    return {};
}

// Tries the plain name first and then adds a number: with kv_found_100 and kv_found_100_1 present,
// the result is kv_found_100_2.
SqliteFailure SettingsTables::UniqueFoundName(SqliteConnection& db, std::string& name) {
    const std::string base = kFoundPrefix + std::to_string(UnixSeconds());
    for (int n = 0;; ++n) {
        name = n ? base + "_" + std::to_string(n) : base;
        TableShape s;
        if (SqliteFailure f = ReadShape(db, name, s)) return f;
        if (!s.exists) return {};
    }
}

SqliteFailure SettingsTables::Load(SqliteConnection& db, SettingsView& view, std::pmr::memory_resource* memory) {
    view.clear();
    layers_.clear();
    std::vector<std::string> tables;
    {
        Statement s(db, std::string("SELECT name FROM sqlite_schema WHERE type='table' AND name GLOB '") +
                            kFoundPrefix + "*' ORDER BY name");
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) tables.push_back(s.Text(0));
        if (rc != SQLITE_DONE) return db.FailureOf(rc);
    }
    // kv goes last so that its values replace older ones: a key that is 3 in a found table and 5
    // in kv ends up as 5.
    tables.push_back("kv");
    for (const std::string& t : tables) {
        TableShape shape;
        if (SqliteFailure f = ReadShape(db, t, shape)) return f;
        // SQLite can take a double-quoted name that matches no column as a string literal, so the
        // SELECT below relies on this check for both columns.
        if (!shape.exists || !shape.keyAndValue) continue;
        const bool loose = !shape.own;
        // Only tables that passed the check above get here, so the deletes can rely on a key
        // column.
        if (t != "kv") layers_.push_back(t);
        Statement s(db, "SELECT \"key\", \"value\" FROM " + Quoted(t));
        int rc, rows = 0;
        while ((rc = s.Step()) == SQLITE_ROW) {
            // A table that is not STRICT can hold NULL even in a TEXT primary key, and such a row
            // names no setting.
            if (s.Type(0) == SQLITE_NULL) continue;
            SettingOf(view, s.Text(0)) = ReadValue(s, loose, memory);
            ++rows;
        }
        if (rc != SQLITE_DONE) return db.FailureOf(rc);
        if (t == found_.name) found_.rows = rows;
    }
    return {};
}

void SettingsTables::ReportFound(const std::string& path) const {
    if (found_.name.empty()) return;
    if (found_.keyAndValue)
        LogStore(LogLevel::Warning, fmt::format("table kv in '{}' is not the one this game writes ({}); kept it as "
                                                "table {}, read {} settings from it, and new settings go to a "
                                                "fresh kv table",
                                                path, found_.columns, found_.name, found_.rows));
    else
        LogStore(LogLevel::Warning, fmt::format("table kv in '{}' is not the one this game writes ({}) and has no "
                                                "key and value columns to read; kept it untouched as table {}, and "
                                                "settings start afresh in a new kv table",
                                                path, found_.columns, found_.name));
}

void SettingsTables::Clear() {
    layers_.clear();
    found_ = {};
}

// Without this a key deleted from kv would come back from a found table at the next Load.
// SettingsWriter calls it inside its transaction, so an error code returned here rolls back the
// delete from kv as well.
int SettingsTables::DeleteFromFound(SqliteConnection& db, std::string_view key) const {
    int rc = SQLITE_OK;
    for (const std::string& t : layers_) {
        if (rc != SQLITE_OK) break;
        Statement s(db, "DELETE FROM " + Quoted(t) + " WHERE \"key\"=?1");
        rc = s.Bind(1, key).Step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db.get());
    }
    return rc;
}

int SettingsTables::DeleteAllFromFound(SqliteConnection& db) const {
    int rc = SQLITE_OK;
    for (const std::string& t : layers_)
        if (rc == SQLITE_OK) rc = db.Exec("DELETE FROM " + Quoted(t)).code;
    return rc;
}

}  // namespace eng
