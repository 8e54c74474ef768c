#include "platform/engine/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/engine/Console.h"
#include "platform/engine/Paths.h"
#include "platform/engine/PrefStoreSalvage.h"

namespace engine {

namespace {

PrefStore* current = nullptr;

// Bumped only if the table layout ever changes; the game's keys themselves are never migrated.
constexpr int kSchemaVersion = 1;
// Marks the file as ours ("VLMR") so that a database of another program is not taken for a store.
constexpr std::int32_t kApplicationId = 0x564C4D52;
// A second game instance may hold the write lock for a moment; do not stall the frame for long.
constexpr int kBusyTimeoutMs = 200;
// Seconds between attempts to write changes the file refused.
constexpr double kRetrySeconds = 3.0;
// WAL frames (pages) after which the worker folds the WAL back into the file.
constexpr int kCheckpointFrames = 256;
// SQLite starts the WAL over at the first write after a checkpoint has caught up with it. Writes
// without a pause (hundreds a second) never let the worker catch up; past this many frames (32 MB
// at 4 KB pages) the writing call folds in the few frames left itself, so the WAL cannot grow
// without bound.
constexpr int kMaxWalFrames = 8192;
// A damaged file is read whole for what is left in it, up to this size.
constexpr std::uintmax_t kMaxSalvageBytes = 64u << 20;
// Files that travel with a database and must stay beside it.
constexpr std::array<const char*, 3> kSiblingSuffixes = {"-wal", "-shm", "-journal"};

constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL CHECK(kind IN (0, 1, 2)), "
    "value NOT NULL)";

std::string ErrorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

// Result of looking at an existing file before using it.
enum class Verdict {
    Store,     // one of ours, load it
    Empty,     // a database with nothing in it: a new store
    Damaged,   // not usable as a store; move it aside
    Unusable,  // could not be read right now (locked, I/O error): leave it alone
};

struct Check {
    Verdict verdict;
    std::string reason;
};

// Codes that say something about the moment (a lock, the disk, memory) rather than about the file's
// contents. Anything else while reading a file SQLite could open, even a plain SQLITE_ERROR such as
// "unsupported file format", means the contents are not a store we can use. Running out of memory
// counts as content too: reading a store of a few pages never does, but a damaged header can make
// the integrity check ask for gigabytes (found by the store fuzzer); the file is kept aside anyway.
bool IsMomentError(int extendedCode) {
    if (extendedCode == SQLITE_IOERR_SHORT_READ) return false;  // a truncated file
    const int primary = extendedCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_FULL ||
           primary == SQLITE_PERM || primary == SQLITE_INTERRUPT || primary == SQLITE_NOLFS;
}

Check Failed(sqlite3* db, int rc, const std::string& what) {
    int ext = sqlite3_extended_errcode(db);
    if (ext == SQLITE_OK) ext = rc;
    return {IsMomentError(ext) ? Verdict::Unusable : Verdict::Damaged, what + ": " + ErrorText(db)};
}

Check Inspect(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;

    // quick_check reads every page, so truncation and broken pages show up here.
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Failed(db, rc, "cannot read it");
    std::string problems;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string line = text ? text : "";
        if (line == "ok") continue;
        if (!problems.empty()) problems += "; ";
        problems += line;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Failed(db, rc, "cannot read it");
    if (!problems.empty()) {
        // One log line: SQLite reports each problem on a line of its own.
        for (char& ch : problems)
            if (ch == '\n') ch = ' ';
        if (problems.size() > 200) problems = problems.substr(0, 200) + "...";
        return {Verdict::Damaged, "integrity check failed: " + problems};
    }

    rc = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Failed(db, rc, "cannot read its header");
    std::int64_t appId = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    if (appId != 0 && appId != kApplicationId)
        return {Verdict::Damaged,
                "it is a database of another program (application id " + std::to_string(appId) + ")"};
    // A file marked as ours may hold more than this version reads (a later version's tables and
    // columns); it is used as it is.
    const bool ours = appId == kApplicationId;

    rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Failed(db, rc, "cannot read its schema");
    bool hasPrefs = false;
    std::string foreign;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        std::string t = type ? type : "", n = name ? name : "";
        if (t == "table" && n == "prefs")
            hasPrefs = true;
        else if (!(t == "index" && n == "sqlite_autoindex_prefs_1"))
            foreign += (foreign.empty() ? "" : ", ") + t + " " + n;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Failed(db, rc, "cannot read its schema");
    if (!foreign.empty() && !ours)
        return {Verdict::Damaged, "it holds objects that are not ours (" + foreign + ")"};
    if (!hasPrefs) return {Verdict::Empty, ""};

    rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &stmt,
                            nullptr);
    if (rc != SQLITE_OK) return Failed(db, rc, "cannot read its schema");
    std::string columns;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        columns += (columns.empty() ? "" : ",") + std::string(name ? name : "");
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Failed(db, rc, "cannot read its schema");
    const std::string padded = "," + columns + ",";
    const bool hasOurs = padded.find(",key,") != std::string::npos && padded.find(",kind,") != std::string::npos &&
                         padded.find(",value,") != std::string::npos;
    if (!(columns == "key,kind,value" || (ours && hasOurs)))
        return {Verdict::Damaged, "its prefs table has other columns (" + columns + ")"};

    rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Failed(db, rc, "cannot read its header");
    std::int64_t version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    // A newer game may have added to the file; the table we read is unchanged, so keep going.
    if (version > kSchemaVersion)
        LogWarning("preference store was written by a newer version of the game (schema " +
                   std::to_string(version) + ")");
    return {Verdict::Store, ""};
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Renames the file and its companions to a free `.bad-` name beside it. Returns the new name of
// the main file, or an empty path (with an error line) when something could not be moved. A
// companion left behind would be read as part of the fresh store, so that counts as a failure.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::string base = file.filename().string() + ".bad-" + Timestamp();
    std::filesystem::path target;
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path candidate =
            file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        bool taken = Exists(candidate);
        for (const char* suffix : kSiblingSuffixes) taken = taken || Exists(WithSuffix(candidate, suffix));
        if (!taken) {
            target = candidate;
            break;
        }
    }
    if (target.empty()) {
        LogError("cannot find a free name to keep " + file.string() + " aside");
        return {};
    }
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        LogError("cannot move " + file.string() + " to " + target.string() + ": " + ec.message());
        return {};
    }
    for (const char* suffix : kSiblingSuffixes) {
        std::filesystem::path from = WithSuffix(file, suffix);
        if (!Exists(from)) continue;
        std::filesystem::rename(from, WithSuffix(target, suffix), ec);
        if (ec) {
            LogError("cannot move " + from.string() + " to " + WithSuffix(target, suffix).string() + ": " +
                     ec.message());
            return {};
        }
    }
    return target;
}

std::uintmax_t FileSize(const std::filesystem::path& p) {
    std::error_code ec;
    auto size = std::filesystem::file_size(p, ec);
    return ec ? 0 : size;
}

std::string ReadCapped(const std::filesystem::path& p) {
    if (FileSize(p) == 0 || FileSize(p) > kMaxSalvageBytes) return {};
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The player's words for why the file cannot be written.
std::string ProblemFor(int extendedCode, int sysErrno) {
    const int primary = extendedCode & 0xff;
    if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT) return "the disk is full";
    // The folder exists by now, so a file that cannot be opened for writing is on a read-only
    // folder, file or disk.
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN || sysErrno == EACCES ||
        sysErrno == EROFS || sysErrno == EPERM)
        return "the save folder is read-only";
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "another program is using the save file";
    if (primary == SQLITE_IOERR || sysErrno == EIO) return "the disk reported an error";
    return "the save file cannot be written";
}

constexpr const char* kAnotherCopy = "the game is already running in another window";

// Every row of the prefs table SQLite can still give, up to the first damaged page it meets.
std::vector<salvage::Row> ReadRowsSqliteCan(sqlite3* db) {
    std::vector<salvage::Row> rows;
    sqlite3_stmt* stmt = nullptr;
    if (!db || sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK)
        return rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* key = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        const int type = sqlite3_column_type(stmt, 2);
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
        salvage::Row row;
        if (!key || type == SQLITE_FLOAT || type == SQLITE_NULL ||
            !salvage::DecodeValue(
                sqlite3_column_int64(stmt, 1), type == SQLITE_INTEGER, sqlite3_column_int64(stmt, 2),
                type == SQLITE_TEXT || type == SQLITE_BLOB
                    ? std::string_view(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)))
                    : std::string_view{},
                row.value))
            continue;
        row.key.assign(key, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
}

// Takes the lock that keeps a second copy of the game off the file. Returns the descriptor, or -1
// with `problem` set (and `held` when another copy has it).
int TakeInstanceLock(const std::filesystem::path& file, std::string& problem, bool& held) {
    const std::filesystem::path lock = WithSuffix(file, ".lock");
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = ProblemFor(SQLITE_OK, errno);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        held = err == EWOULDBLOCK;
        problem = held ? kAnotherCopy : ProblemFor(SQLITE_OK, err);
        return -1;
    }
    return fd;
}

}  // namespace

// Folds the WAL into the file on a thread of its own, with a connection of its own, so that the
// disk waits of a checkpoint never land in a frame. A passive checkpoint never blocks the writer.
class PrefStore::Checkpointer {
public:
    Checkpointer(std::filesystem::path file, std::string vfs)
        : file_(std::move(file)), vfs_(std::move(vfs)), thread_([this] { Run(); }) {}
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void Request() {
        {
            std::lock_guard lock(mutex_);
            ++requested_;
        }
        wake_.notify_all();
    }
    /// Requests a checkpoint and waits until one has run after the request.
    void RunNow() {
        std::unique_lock lock(mutex_);
        const std::uint64_t want = ++requested_;
        wake_.notify_all();
        done_.wait(lock, [&] { return finished_ >= want || stop_; });
    }

private:
    void Run() {
        sqlite3* db = nullptr;
        bool walOpen = false;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || requested_ > finished_; });
            if (stop_) break;
            const std::uint64_t serving = requested_;
            lock.unlock();
            if (!db && sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE,
                                       vfs_.empty() ? nullptr : vfs_.c_str()) != SQLITE_OK) {
                sqlite3_close(db);
                db = nullptr;
            } else if (db && !walOpen) {
                // A connection learns that the file is in WAL mode only by reading it; until then a
                // checkpoint does nothing.
                walOpen = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
            }
            if (db) sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
            finished_ = serving;
            done_.notify_all();
        }
        lock.unlock();
        sqlite3_close(db);
    }

    std::filesystem::path file_;
    std::string vfs_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::uint64_t requested_ = 0, finished_ = 0;
    bool stop_ = false;
    std::thread thread_;  // last: it starts running at once
};

// Open's steps, kept out of the header.
class PrefStoreOpener {
public:
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file, const PrefStoreOptions& options) {
        std::unique_ptr<PrefStore> store(new PrefStore());
        store->file_ = file;
        store->isGameKey_ = options.isGameKey;
        store->vfs_ = options.vfs;

        if (!file.parent_path().empty() && !EnsureDir(file.parent_path()))
            return Unwritable(std::move(store), "the save folder cannot be created", options, true);
        std::error_code ec;
        auto status = std::filesystem::status(file, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            return Unwritable(std::move(store), "the save file is not a file", options, false);

        std::string problem;
        bool held = false;
        store->lockFd_ = TakeInstanceLock(file, problem, held);
        if (store->lockFd_ < 0) {
            store->lockedOut_ = held;
            return Unwritable(std::move(store), problem, options, !held);
        }

        // At most one retry: after a damaged file is moved aside the path is free.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Check check;
            if (Exists(file) && FileSize(file) == 0 && FileSize(WithSuffix(file, "-wal")) > 0) {
                // An empty main file next to a WAL with data would make SQLite drop the WAL; keep both.
                check = {Verdict::Damaged, "the file is empty but its WAL file is not"};
            } else {
                int rc = sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                         store->Vfs());
                if (rc != SQLITE_OK) {
                    const int err = store->db_ ? sqlite3_system_errno(store->db_) : 0;
                    std::string why = ProblemFor(store->db_ ? sqlite3_extended_errcode(store->db_) : rc, err);
                    store->Close();
                    return Unwritable(std::move(store), why, options, true);
                }
                sqlite3* db = store->db_;
                sqlite3_extended_result_codes(db, 1);
                sqlite3_busy_timeout(db, kBusyTimeoutMs);
                // While we only look, closing must not fold the WAL into the file or remove it: a
                // damaged file is kept exactly as we found it.
                SetKeepFilesOnClose(db, true);
                check = Inspect(db);
                if (check.verdict == Verdict::Store && !store->Load())
                    check = Failed(db, sqlite3_errcode(db), "cannot read its contents");
            }

            if (check.verdict == Verdict::Unusable) {
                const int code = store->db_ ? sqlite3_extended_errcode(store->db_) : SQLITE_IOERR;
                const int err = store->db_ ? sqlite3_system_errno(store->db_) : 0;
                store->Close();
                LogWarning("preference store " + file.string() + ": " + check.reason);
                return Unwritable(std::move(store), ProblemFor(code, err), options, true);
            }
            if (check.verdict == Verdict::Damaged) {
                std::vector<salvage::Row> rows = Salvage(*store, file);
                store->Close();
                store->values_.clear();
                std::filesystem::path aside = MoveAside(file);
                if (aside.empty())
                    return Unwritable(std::move(store), "the damaged save file cannot be moved aside", options,
                                      false);
                store->salvaged_ = std::move(rows);
                LogError("preference store " + file.string() + " is damaged (" + check.reason + "); kept it as " +
                         aside.string() + " and started a fresh store with the " +
                         std::to_string(store->salvaged_.size()) + " game keys that could still be read");
                store->recovery_ = store->salvaged_.empty() ? PrefRecovery::NotRecovered : PrefRecovery::Recovered;
                store->recoveredKeys_ = static_cast<int>(store->salvaged_.size());
                continue;
            }

            sqlite3* db = store->db_;
            SetKeepFilesOnClose(db, false);
            if (sqlite3_db_readonly(db, "main") == 1 || !Configure(db)) {
                const int code = sqlite3_db_readonly(db, "main") == 1 ? SQLITE_READONLY : sqlite3_extended_errcode(db);
                const std::string why = ProblemFor(code, sqlite3_system_errno(db));
                const bool loaded = check.verdict == Verdict::Store;
                store->Close();
                if (loaded) return ReadOnly(std::move(store), why);
                return Unwritable(std::move(store), why, options, true);
            }
            store->StartCheckpointer();
            if (check.verdict == Verdict::Store) {
                store->schemaReady_ = true;
                return store;
            }
            // New store: the schema, the seed and what was carried out of a damaged file go into the
            // file in one transaction, so a kill part-way leaves a store that is still new and is
            // seeded again at the next start.
            store->createdFresh_ = true;
            Seed(*store, options.seedFresh);
            store->Flush("the new store", false);
            return store;
        }
        return Unwritable(std::move(store), "the save file is still damaged after being replaced", options, false);
    }

    /// Opens the file again for a store that could not write it at start. Keeps the run's changes;
    /// values the run never read from the file come from the file unless the run changed them.
    static bool Reopen(PrefStore& store) {
        std::string problem;
        bool held = false;
        if (store.lockFd_ < 0) store.lockFd_ = TakeInstanceLock(store.file_, problem, held);
        if (store.lockFd_ < 0) return false;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(store.file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, store.Vfs()) !=
                SQLITE_OK ||
            sqlite3_db_readonly(db, "main") == 1) {
            sqlite3_close(db);
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        SetKeepFilesOnClose(db, true);
        const Check check = Inspect(db);
        if (check.verdict != Verdict::Store && check.verdict != Verdict::Empty) {
            // Whatever the file is now, this run does not touch it.
            sqlite3_close(db);
            store.canRetryOpen_ = false;
            LogError("preference store " + store.file_.string() + " cannot be used (" + check.reason +
                     "); this run's changes stay in memory");
            return false;
        }
        SetKeepFilesOnClose(db, false);
        if (!Configure(db)) {
            sqlite3_close(db);
            return false;
        }
        store.db_ = db;
        store.readOnly_ = false;
        store.schemaReady_ = check.verdict == Verdict::Store;
        if (store.schemaReady_ && !store.loadedFromFile_) {
            // The run started from the seed; the file's own progress wins over it.
            for (auto it = store.pending_.begin(); it != store.pending_.end();)
                it = it->second.fromSeed ? store.pending_.erase(it) : std::next(it);
            PrefStore::Map mine = std::move(store.values_);
            store.values_.clear();
            store.Load();
            for (auto& [key, value] : mine)
                if (store.pending_.count(key)) store.values_.insert_or_assign(key, std::move(value));
            for (const auto& [key, change] : store.pending_)
                if (change.erase) store.values_.erase(key);
        }
        store.loadedFromFile_ = true;
        store.StartCheckpointer();
        return true;
    }

private:
    static void SetKeepFilesOnClose(sqlite3* db, bool keep) {
        int flag = keep ? 1 : 0;
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
    }

    static bool Configure(sqlite3* db) {
        // WAL with synchronous=NORMAL: a commit is safe against a killed process without waiting
        // for the disk on every write.
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) != SQLITE_OK) return false;
        std::string mode;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            mode = text ? text : "";
        }
        sqlite3_finalize(stmt);
        if (mode != "wal") {
            // Still safe (a rollback journal), only slower per write.
            if (mode.empty()) return false;
            LogWarning("preference store runs in journal mode " + mode + " instead of wal");
        }
        return Exec(db, "PRAGMA synchronous=NORMAL");
    }

    // The game keys that can still be read from a damaged file: SQLite's own reading first, then
    // the pages read one by one for the rest.
    static std::vector<salvage::Row> Salvage(PrefStore& store, const std::filesystem::path& file) {
        std::vector<salvage::Row> sql = ReadRowsSqliteCan(store.db_);
        std::vector<salvage::Row> raw = salvage::ScanImage(ReadCapped(file), ReadCapped(WithSuffix(file, "-wal")));
        std::vector<salvage::Row> out;
        auto ours = [&](const std::string& key) { return !store.isGameKey_ || store.isGameKey_(key); };
        for (auto& row : sql)
            if (ours(row.key)) out.push_back(std::move(row));
        for (auto& row : raw) {
            if (!ours(row.key)) continue;
            bool have = false;
            for (const auto& r : out) have = have || r.key == row.key;
            if (!have) out.push_back(std::move(row));
        }
        return out;
    }

    static void Seed(PrefStore& store, const std::function<void(PrefStore&)>& seedFresh) {
        store.seeding_ = true;
        if (seedFresh) seedFresh(store);
        // What was carried out of a damaged file goes over the fresh install's contents.
        for (auto& row : store.salvaged_) store.Write(row.key, std::move(row.value));
        store.salvaged_.clear();
        store.seeding_ = false;
    }

    // The file can be read but not written: its contents for this run, the changes in memory.
    static std::unique_ptr<PrefStore> ReadOnly(std::unique_ptr<PrefStore> store, const std::string& why) {
        store->loadedFromFile_ = true;
        store->readOnly_ = true;
        store->canRetryOpen_ = true;
        store->SetSaveProblem(why);
        LogError("preference store " + store->file_.string() + " cannot be written (" + why +
                 "); its progress is read and this run's changes are kept in memory until it can be");
        return store;
    }

    // The file cannot be written; read it if it can be read at all, else start from the seed.
    static std::unique_ptr<PrefStore> Unwritable(std::unique_ptr<PrefStore> store, const std::string& why,
                                                 const PrefStoreOptions& options, bool retry) {
        store->Close();
        store->values_.clear();
        store->pending_.clear();
        if (Exists(store->file_) && std::filesystem::is_regular_file(store->file_) && ReadOnlyLoad(*store)) {
            store->loadedFromFile_ = true;
        } else {
            store->values_.clear();
            store->createdFresh_ = true;
            Seed(*store, options.seedFresh);
        }
        store->readOnly_ = true;
        store->canRetryOpen_ = retry;
        store->SetSaveProblem(why);
        LogError("preference store " + store->file_.string() + " cannot be written (" + why + "); " +
                 (store->loadedFromFile_ ? "its progress is read and " : "") +
                 "this run's changes are kept in memory" + (retry ? " until it can be" : ""));
        return store;
    }

    // Reads the file without writing anything: not even SQLite's -shm beside it when the folder
    // is read-only (then what is still in a -wal file is read by the page scan).
    static bool ReadOnlyLoad(PrefStore& store) {
        for (const char* uri : {"file:%s?mode=ro", "file:%s?immutable=1"}) {
            char* name = sqlite3_mprintf(uri, store.file_.c_str());
            sqlite3* db = nullptr;
            const int rc = sqlite3_open_v2(name, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, store.Vfs());
            sqlite3_free(name);
            if (rc == SQLITE_OK) {
                sqlite3_extended_result_codes(db, 1);
                store.db_ = db;
                const Check check = Inspect(db);
                const bool ok = check.verdict == Verdict::Store && store.Load();
                store.Close();
                if (ok) {
                    if (std::string(uri).find("immutable") != std::string::npos)
                        for (auto& row : salvage::ScanImage({}, ReadCapped(WithSuffix(store.file_, "-wal"))))
                            store.values_.insert_or_assign(row.key, std::move(row.value));
                    return true;
                }
                store.values_.clear();
            } else {
                sqlite3_close(db);
            }
        }
        return false;
    }
};

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& file,
                                           std::function<void(PrefStore&)> seedFresh) {
    PrefStoreOptions options;
    options.seedFresh = std::move(seedFresh);
    return PrefStoreOpener::Open(file, options);
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& file, PrefStoreOptions options) {
    return PrefStoreOpener::Open(file, options);
}

std::unique_ptr<PrefStore> PrefStore::InMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore());
}

PrefStore::PrefStore() = default;

PrefStore::~PrefStore() {
    if (current == this) current = nullptr;
    if (!IsPersistent() && canRetryOpen_ && !pending_.empty()) TryReopen();
    if (IsPersistent() && !pending_.empty() && !Flush("the unsaved changes at close", false)) {
        std::string keys;
        for (const auto& [key, value] : pending_) keys += (keys.empty() ? "" : ", ") + key;
        LogError("preference changes lost at close: " + keys);
    } else if (!IsPersistent() && !pending_.empty() && !file_.empty()) {
        LogError("preference changes of this run could not be saved to " + file_.string() + " (" + saveProblem_ +
                 ")");
    }
    // The worker's connection goes first, so closing ours folds the WAL in and removes it.
    checkpointer_.reset();
    Close();
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

void PrefStore::StartCheckpointer() {
    if (!db_ || checkpointer_) return;
    // Our own hook replaces SQLite's automatic checkpoint, which would run inside a write.
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int frames) {
            auto* store = static_cast<PrefStore*>(self);
            if (frames >= kMaxWalFrames)
                sqlite3_wal_checkpoint_v2(store->db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            else if (frames >= kCheckpointFrames && store->checkpointer_)
                store->checkpointer_->Request();
            return SQLITE_OK;
        },
        this);
    checkpointer_ = std::make_unique<Checkpointer>(file_, vfs_);
}

void PrefStore::Checkpoint() {
    if (checkpointer_) checkpointer_->RunNow();
}

void PrefStore::SetCheckpointOnWriteForTest(bool inline_) {
    checkpointInline_ = inline_;
    if (!db_) return;
    if (inline_) {
        checkpointer_.reset();
        sqlite3_wal_autocheckpoint(db_, 1000);  // SQLite's default, in the committing call
    } else {
        StartCheckpointer();
    }
}

void PrefStore::SetSaveProblem(std::string problem) {
    if (problem == saveProblem_) return;
    saveProblem_ = std::move(problem);
    ++saveSerial_;
}

bool PrefStore::TryReopen() {
    if (!PrefStoreOpener::Reopen(*this)) return false;
    Log("preference store " + file_.string() + " can be written again");
    return true;
}

void PrefStore::RetryIfDue() {
    if (pending_.empty() || file_.empty() || SteadySeconds() < nextRetry_) return;
    RetryNow();
}

bool PrefStore::RetryNow() {
    if (pending_.empty() || file_.empty()) return pending_.empty();
    nextRetry_ = SteadySeconds() + kRetrySeconds;
    if (!IsPersistent() && !(canRetryOpen_ && TryReopen())) return false;
    return Flush("the changes waiting to be saved", false);
}

void PrefStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

PrefStore* PrefStore::Current() {
    return current;
}
void PrefStore::SetCurrent(PrefStore* store) {
    current = store;
}

int PrefStore::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

bool PrefStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<PrefKind> PrefStore::KindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return static_cast<PrefKind>(it->second.index());
}

bool PrefStore::SetInt(std::string_view key, std::int32_t value) {
    return Write(key, Value(value));
}
bool PrefStore::SetFloat(std::string_view key, float value) {
    return Write(key, Value(value));
}
bool PrefStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, Value(std::string(value)));
}

bool PrefStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    return Queue(key, Change{true, Value()});
}

bool PrefStore::Write(std::string_view key, Value value) {
    if (auto it = values_.find(key); it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
    return Queue(key, Change{false, std::move(value)});
}

bool PrefStore::Queue(std::string_view key, Change change) {
    if (file_.empty()) return true;  // a store without a file has nothing to save to
    change.fromSeed = seeding_;
    if (auto it = pending_.find(key); it != pending_.end())
        it->second = std::move(change);
    else
        pending_.emplace(std::string(key), std::move(change));
    if (seeding_) return true;
    if (!IsPersistent()) {
        // Now and then the file is tried again; until then the change waits in memory.
        if (canRetryOpen_ && SteadySeconds() >= nextRetry_) {
            nextRetry_ = SteadySeconds() + kRetrySeconds;
            if (TryReopen()) return Flush(key, true);
        }
        return false;
    }
    return Flush(key, true);
}

bool PrefStore::Flush(std::string_view what, bool isKey) {
    if (pending_.empty()) return true;
    auto fail = [&](const std::string& message, const std::string& problem) {
        LogError("could not save " +
                     (isKey ? "preference \"" + std::string(what) + "\"" : std::string(what)) + " to " +
                     file_.string() + ": " + message + "; kept in memory until the next successful save");
        retrying_ = true;
        SetSaveProblem(problem);
        nextRetry_ = SteadySeconds() + kRetrySeconds;
        return false;
    };
    if (simulateFailure_) return fail("simulated write failure", "the disk reported an error");
    // One change to an existing table commits as a single autocommit statement; anything more goes
    // into one transaction so that earlier refused changes land together with this one.
    const bool single = schemaReady_ && pending_.size() == 1;
    const std::size_t count = pending_.size();
    bool ok = single || Exec(db_, "BEGIN IMMEDIATE");
    if (ok) ok = ApplyPending();
    if (ok && !single) ok = Exec(db_, "COMMIT");
    if (!ok) {
        std::string message = ErrorText(db_);
        const std::string problem = ProblemFor(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return fail(message, problem);
    }
    schemaReady_ = true;
    pending_.clear();
    if (retrying_ || !saveProblem_.empty())
        Log("saved " + std::to_string(count) + " preference changes to " + file_.string());
    retrying_ = false;
    SetSaveProblem("");
    return true;
}

bool PrefStore::CreateSchema() {
    // Pragma arguments cannot be bound; both are our own constants.
    const std::string sql = std::string(kCreateSchema) +
                            "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                            "; PRAGMA application_id=" + std::to_string(kApplicationId) + ";";
    return Exec(db_, sql.c_str());
}

bool PrefStore::Prepare() {
    if (upsert_ && erase_) return true;
    constexpr unsigned flags = SQLITE_PREPARE_PERSISTENT;
    // An update in place keeps what a later version of the game may keep in other columns.
    if (sqlite3_prepare_v3(db_,
                           "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, flags, &upsert_, nullptr) != SQLITE_OK &&
        sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, flags,
                           &upsert_, nullptr) != SQLITE_OK)
        return false;
    return
           sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, flags, &erase_, nullptr) ==
               SQLITE_OK;
}

bool PrefStore::ApplyPending() {
    if (!schemaReady_ && !CreateSchema()) return false;
    if (!Prepare()) return false;
    for (const auto& [key, change] : pending_) {
        sqlite3_stmt* stmt = change.erase ? erase_ : upsert_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (!change.erase) {
            const Value& value = change.value;
            sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                // The bit pattern, so that every float (NaN payloads, -0) comes back exactly.
                sqlite3_bind_int64(stmt, 3, std::bit_cast<std::uint32_t>(*f));
            } else {
                const auto& s = std::get<std::string>(value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

bool PrefStore::Load() {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyData = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        std::string key(keyData ? keyData : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        const std::int64_t kind = sqlite3_column_int64(stmt, 1);
        const int type = sqlite3_column_type(stmt, 2);
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
        const bool bytes = type == SQLITE_TEXT || type == SQLITE_BLOB;
        Value value;
        if ((type == SQLITE_INTEGER || bytes) &&
            salvage::DecodeValue(kind, type == SQLITE_INTEGER, sqlite3_column_int64(stmt, 2),
                                 bytes ? std::string_view(data ? data : "",
                                                          static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)))
                                       : std::string_view{},
                                 value)) {
            values_.insert_or_assign(std::move(key), std::move(value));
        } else {
            // Left in the file untouched; a later write of the key replaces it.
            LogError("preference store " + file_.string() + ": skipped key \"" + key +
                     "\" with an unreadable value (kind " + std::to_string(kind) + ")");
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

std::uint32_t PrefStore::SetMaxPageCountForTest(std::uint32_t pages) {
    if (!IsPersistent()) return 0;
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages == 0 ? 0xfffffffeu : pages);
    sqlite3_stmt* stmt = nullptr;
    std::uint32_t result = 0;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        result = static_cast<std::uint32_t>(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    return result;
}

}  // namespace engine
