#pragma once
// The player's saved preferences: typed key/value pairs kept in an SQLite file.
//
// Reads come from memory (everything is loaded at open). Every write is committed to the file at
// once in WAL mode with synchronous=NORMAL, so a value that a Set call reported as saved survives
// the game being killed. A write the disk refuses stays in memory for the rest of the run and is
// written again together with the next write that succeeds.
//
// Main thread only; there is no locking.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// What a key holds. The numbers are stored in the file; never renumber them.
enum class PrefKind : std::uint8_t { Int = 0, Float = 1, Text = 2 };

class PrefStore {
public:
    /// Opens the store file, creating it (and its folder) when missing. `seedFresh` runs once when
    /// the store is new: a missing or empty file, or a damaged file that was just moved aside. Its
    /// writes are committed together with the new store before Open returns.
    ///
    /// A file that is not a store of ours (not a database, damaged, another schema) is renamed to
    /// `<name>.bad-YYYYMMDD-HHMMSS[-N]` beside it, with its -wal/-shm files; nothing is deleted.
    /// Never returns null: when the file cannot be used at all the store lives in memory only for
    /// this run, and the reason is logged.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file,
                                           std::function<void(PrefStore&)> seedFresh = {});
    /// A store without a file, for code paths and tests that need one.
    static std::unique_ptr<PrefStore> InMemory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Reads. A missing key, or a key holding another kind, reads as `def`.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool HasKey(std::string_view key) const;
    std::optional<PrefKind> KindOf(std::string_view key) const;
    std::size_t Size() const { return values_.size(); }

    // Writes. The new value is seen by every later read at once. False when the file refused the
    // write; the value is then kept in memory and saved with the next successful write.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    /// Removes the key. False when the file refused it (the key stays gone for this run).
    bool DeleteKey(std::string_view key);

    /// The store file; empty for a store made by InMemory().
    const std::filesystem::path& File() const { return file_; }
    bool IsPersistent() const { return db_ != nullptr; }
    /// Whether Open created this store fresh (and ran the seed).
    bool WasCreatedFresh() const { return createdFresh_; }
    /// Changes that the file has refused so far and that wait for the next successful write.
    std::size_t PendingWrites() const { return pending_.size(); }

    /// For tests: make every following write to the file fail as if the disk refused it.
    void SimulateWriteFailure(bool fail) { simulateFailure_ = fail; }
    /// For tests: cap the file at this many pages, so that growing it fails as a full disk would.
    /// 0 lifts the cap. Returns the cap in force.
    std::uint32_t SetMaxPageCountForTest(std::uint32_t pages);

    /// The store of the running engine (set by the engine), or null.
    static PrefStore* Current();
    static void SetCurrent(PrefStore* store);

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    PrefStore() = default;

    // A change not yet in the file: a value to store, or the key to remove.
    struct Change {
        bool erase = false;
        Value value;
    };

    bool Write(std::string_view key, Value value);
    bool Queue(std::string_view key, Change change);
    bool Flush(std::string_view what, bool isKey);
    bool ApplyPending();
    bool CreateSchema();
    bool Prepare();
    bool Load();
    void Close();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    Map values_;
    std::unordered_map<std::string, Change, KeyHash, std::equal_to<>> pending_;
    bool schemaReady_ = false;
    bool seeding_ = false;
    bool createdFresh_ = false;
    bool simulateFailure_ = false;
    bool retrying_ = false;

    friend class PrefStoreOpener;
};

}  // namespace engine
