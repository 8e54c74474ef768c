#pragma once
// The player's saved preferences: typed key/value pairs kept in an SQLite file.
//
// Reads come from memory (everything is loaded at open). Every write is committed to the file at
// once in WAL mode with synchronous=NORMAL, so a value that a Set call reported as saved survives
// the game being killed. Folding the WAL back into the file (a checkpoint, which waits for the
// disk) happens on a worker thread with its own connection, never in a Set call. A write the disk
// refuses stays in memory for the rest of the run and is written again together with the next
// write that succeeds, or by RetryIfDue.
//
// When the file cannot be written at all (a read-only folder or disk, a full disk, another copy of
// the game holding it), the store still reads what the file holds, keeps every change in memory,
// tries again now and then and says why in SaveProblem(), for the game to tell the player. A
// second copy of the game never writes to the file the first one holds.
//
// The store's methods are for the main thread only.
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
#include <vector>

#include "platform/engine/PrefStoreSalvage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// What a key holds. The numbers are stored in the file; never renumber them.
enum class PrefKind : std::uint8_t { Int = 0, Float = 1, Text = 2 };

/// What became of a damaged store at Open.
enum class PrefRecovery : std::uint8_t {
    None,          // the file was fine, or new
    Recovered,     // it was damaged; the keys that could be read were carried into the new store
    NotRecovered,  // it was damaged and nothing of it could be read
};

struct PrefStoreOptions {
    /// Runs once when the store is new: a missing or empty file, or a damaged file that was just
    /// moved aside. Its writes are committed together with the new store.
    std::function<void(class PrefStore&)> seedFresh;
    /// Which keys are the game's: only these are carried out of a damaged file. Empty: every key.
    std::function<bool(std::string_view key)> isGameKey;
    /// SQLite's file layer by name; empty for the system's. Tests use one that refuses writes.
    std::string vfs;
};

class PrefStore {
public:
    /// Opens the store file, creating it (and its folder) when missing. `seedFresh` runs once when
    /// the store is new: a missing or empty file, or a damaged file that was just moved aside. Its
    /// writes are committed together with the new store before Open returns.
    ///
    /// A file that is not a store of ours (not a database, damaged, another schema) is renamed to
    /// `<name>.bad-YYYYMMDD-HHMMSS[-N]` beside it, with its -wal/-shm files; nothing is deleted.
    /// Never returns null: when the file cannot be written the store reads what it can, keeps the
    /// run's changes in memory, retries, and reports the reason in SaveProblem().
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file,
                                           std::function<void(PrefStore&)> seedFresh = {});
    /// The same with every option. A damaged file is kept aside as above, and every game key that
    /// can still be read from it is carried into the fresh store over the seed.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file, PrefStoreOptions options);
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
    /// Whether changes reach the file right now.
    bool IsPersistent() const { return db_ != nullptr && !readOnly_; }
    /// Whether Open created this store fresh (and ran the seed).
    bool WasCreatedFresh() const { return createdFresh_; }
    /// Changes that the file has refused so far and that wait for the next successful write.
    std::size_t PendingWrites() const { return pending_.size(); }

    /// Why changes cannot be saved right now, in words for the player ("the disk is full"); empty
    /// while saving works.
    const std::string& SaveProblem() const { return saveProblem_; }
    /// Counts changes of SaveProblem(), so a watcher notices a problem that came and went.
    int SaveStateSerial() const { return saveSerial_; }
    /// Whether another copy of the game holds the file (this run then never writes to it).
    bool HeldByAnotherCopy() const { return lockedOut_; }
    /// What became of a damaged file at Open, and how many keys were carried over.
    PrefRecovery Recovery() const { return recovery_; }
    int RecoveredKeys() const { return recoveredKeys_; }
    /// Writes the waiting changes again when the last attempt is a few seconds old (and tries to
    /// reopen a file that could not be written at start). Cheap when nothing waits.
    void RetryIfDue();
    /// The same without waiting for the few seconds; true when nothing waits any more.
    bool RetryNow();

    /// Makes the checkpoint worker fold the WAL into the file now and waits for it (tests, and
    /// places where a wait does not matter, like a scene load).
    void Checkpoint();
    /// For benchmarks: checkpoint in the writing call itself as SQLite does by default, instead of
    /// on the worker. Only before the first write.
    void SetCheckpointOnWriteForTest(bool inline_);
    /// For tests: make every following write to the file fail as if the disk refused it.
    void SimulateWriteFailure(bool fail) { simulateFailure_ = fail; }
    /// For tests: cap the file at this many pages, so that growing it fails as a full disk would.
    /// 0 lifts the cap. Returns the cap in force.
    std::uint32_t SetMaxPageCountForTest(std::uint32_t pages);

    /// The store of the running engine (set by the engine), or null.
    static PrefStore* Current();
    static void SetCurrent(PrefStore* store);

private:
    using Value = salvage::Value;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    PrefStore();

    // A change not yet in the file: a value to store, or the key to remove.
    struct Change {
        bool erase = false;
        Value value;
        bool fromSeed = false;  // written by the fresh-install seed, not by the game
    };

    class Checkpointer;

    bool Write(std::string_view key, Value value);
    bool Queue(std::string_view key, Change change);
    bool Flush(std::string_view what, bool isKey);
    bool ApplyPending();
    bool CreateSchema();
    bool Prepare();
    bool Load();
    void Close();
    void SetSaveProblem(std::string problem);
    void StartCheckpointer();
    bool TryReopen();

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
    // The file can be read but not written (read-only, or held by another copy); or, with no
    // db_, not even read.
    bool readOnly_ = false;
    bool lockedOut_ = false;
    bool canRetryOpen_ = false;
    int lockFd_ = -1;
    std::string saveProblem_;
    int saveSerial_ = 0;
    PrefRecovery recovery_ = PrefRecovery::None;
    int recoveredKeys_ = 0;
    double nextRetry_ = 0;  // seconds on the steady clock
    bool checkpointInline_ = false;
    std::unique_ptr<Checkpointer> checkpointer_;
    std::function<bool(std::string_view)> isGameKey_;
    // Rows carried out of a damaged file, written over the seed of the fresh store.
    std::vector<salvage::Row> salvaged_;
    bool loadedFromFile_ = false;
    std::string vfs_;
    const char* Vfs() const { return vfs_.empty() ? nullptr : vfs_.c_str(); }

    friend class PrefStoreOpener;
};

}  // namespace engine
