#pragma once
// The analytics event table in SQLite: one row per event logged while collection is enabled.
//
//   analytics_events(id INTEGER PRIMARY KEY, time TEXT, run_id TEXT, name TEXT)
//
// `time` is UTC wall time in ISO 8601 with milliseconds. Every row is its own committed insert (WAL,
// synchronous NORMAL), so events survive the game being killed.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace analytics {

struct StoredEvent {
    int64_t id = 0;
    std::string time;
    std::string runId;
    std::string name;
};

class EventLog {
public:
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// Opens (creating when missing) the database file; an empty path opens one in memory. False, with
    /// the reason in `error()`, when the file cannot be used.
    bool Open(const std::filesystem::path& file);
    bool isOpen() const { return db_ != nullptr; }
    /// False, with the reason in `error()`, when the row could not be written.
    bool Append(std::string_view time, std::string_view runId, std::string_view name);
    /// Every stored row in order (all runs).
    std::vector<StoredEvent> ReadAll() const;
    const std::string& error() const { return error_; }

    /// For tests: make the following appends fail as a full disk would.
    void SimulateWriteFailure(bool fail) { simulateFailure_ = fail; }

private:
    void Close();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::string error_;
    bool simulateFailure_ = false;
};

}  // namespace analytics
