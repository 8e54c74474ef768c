/*
 * Stores analytics events as rows of a SQLite table, in a file or in memory. Open sets up the
 * connection, the table and one prepared insert; Append reuses that insert for each row, and
 * ReadAll runs its own query on the same connection. A failed step in Open closes everything
 * again, so the object is either fully open or fully closed. Failures of Open and Append leave
 * their reason in error_.
 */
#include "platform/analytics/EventLog.h"

#include <sqlite3.h>

namespace analytics {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS analytics_events("
    "id INTEGER PRIMARY KEY, "
    "time TEXT NOT NULL, "
    "run_id TEXT NOT NULL, "
    "name TEXT NOT NULL)";
// The game must never wait long on the file: a second instance may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 100;

std::string Message(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

}  // namespace

EventLog::~EventLog() {
    Close();
}

void EventLog::Close() {
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements. Clearing both pointers lets Close run again without effect.
    if (insert_) sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool EventLog::Open(const std::filesystem::path& file) {
    Close();
    const std::string name = file.empty() ? std::string(":memory:") : file.string();
    // NOMUTEX drops SQLite's own locking of the connection, so two threads must not use this
    // object at the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message is read from it
        // before Close releases it.
        error_ = "cannot open " + name + ": " + Message(db_);
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (!file.empty()) {
        // WAL can be refused (for example on some network folders); the default journal still works.
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error_ = "cannot create the event table in " + name + ": " + Message(db_);
        Close();
        return false;
    }
    if (sqlite3_prepare_v2(db_, "INSERT INTO analytics_events(time, run_id, name) VALUES(?1, ?2, ?3)", -1,
                           &insert_, nullptr) != SQLITE_OK) {
        error_ = "cannot prepare the event insert in " + name + ": " + Message(db_);
        Close();
        return false;
    }
    error_.clear();
    return true;
}

bool EventLog::Append(std::string_view time, std::string_view runId, std::string_view name) {
    if (!insert_) {
        error_ = "the event table is not open";
        return false;
    }
    if (simulateFailure_) {
        error_ = "database or disk is full (simulated)";
        return false;
    }
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    // SQLITE_TRANSIENT makes SQLite copy the text, and the explicit length matters because a
    // string_view need not end in a zero.
    sqlite3_bind_text(insert_, 1, time.data(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 2, runId.data(), static_cast<int>(runId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 3, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(insert_);
    // Resetting straight away ends the insert, so the statement holds no lock on the file between
    // events.
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE) {
        error_ = Message(db_);
        return false;
    }
    return true;
}

std::vector<StoredEvent> EventLog::ReadAll() const {
    std::vector<StoredEvent> out;
    if (!db_) return out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT id, time, run_id, name FROM analytics_events ORDER BY id", -1, &stmt,
                           nullptr) != SQLITE_OK)
        return out;
    auto text = [stmt](int col) {
        // A NULL column comes back as a null pointer, which std::string must not be given.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return std::string(p ? p : "");
    };
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(stmt, 0), text(1), text(2), text(3)});
    sqlite3_finalize(stmt);
    return out;
}

}  // namespace analytics
