#include "platform/engine/PrefStore.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/engine/Console.h"
#include "platform/engine/Paths.h"

namespace engine {

namespace {

PrefStore* current = nullptr;

// Bumped only if the table layout ever changes; the game's keys themselves are never migrated.
constexpr int kSchemaVersion = 1;
// Marks the file as ours ("VLMR") so that a database of another program is not taken for a store.
constexpr std::int32_t kApplicationId = 0x564C4D52;
// A second game instance may hold the write lock for a moment; do not stall the frame for long.
constexpr int kBusyTimeoutMs = 200;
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

// Codes that say something about the file's contents rather than about the moment.
bool IsContentError(int extendedCode) {
    int primary = extendedCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA || primary == SQLITE_RANGE || primary == SQLITE_MISMATCH ||
           extendedCode == SQLITE_IOERR_SHORT_READ;
}

Check Failed(sqlite3* db, int rc, const std::string& what) {
    int ext = sqlite3_extended_errcode(db);
    if (ext == SQLITE_OK) ext = rc;
    return {IsContentError(ext) ? Verdict::Damaged : Verdict::Unusable, what + ": " + ErrorText(db)};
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
    if (!foreign.empty()) return {Verdict::Damaged, "it holds objects that are not ours (" + foreign + ")"};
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
    if (columns != "key,kind,value")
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

}  // namespace

// Open's steps, kept out of the header.
class PrefStoreOpener {
public:
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file,
                                           const std::function<void(PrefStore&)>& seedFresh) {
        std::unique_ptr<PrefStore> store(new PrefStore());
        store->file_ = file;

        if (!file.parent_path().empty() && !EnsureDir(file.parent_path()))
            return InMemoryInstead(std::move(store), "its folder cannot be created", seedFresh);
        std::error_code ec;
        auto status = std::filesystem::status(file, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            return InMemoryInstead(std::move(store), "it is not a regular file", seedFresh);

        // At most one retry: after a damaged file is moved aside the path is free.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Check check;
            // An empty main file next to a WAL with data would make SQLite drop the WAL; keep both.
            if (Exists(file) && FileSize(file) == 0 && FileSize(WithSuffix(file, "-wal")) > 0) {
                check = {Verdict::Damaged, "the file is empty but its WAL file is not"};
            } else {
                int rc = sqlite3_open_v2(file.c_str(), &store->db_,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
                if (rc != SQLITE_OK) {
                    std::string why = "cannot open it: " + ErrorText(store->db_);
                    store->Close();
                    return InMemoryInstead(std::move(store), why, seedFresh);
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
                store->Close();
                return InMemoryInstead(std::move(store), check.reason, seedFresh);
            }
            if (check.verdict == Verdict::Damaged) {
                store->Close();
                store->values_.clear();
                std::filesystem::path aside = MoveAside(file);
                if (aside.empty())
                    return InMemoryInstead(std::move(store), check.reason + "; it could not be moved aside",
                                           seedFresh);
                LogError("preference store " + file.string() + " is damaged (" + check.reason +
                         "); kept it as " + aside.string() + " and started a fresh store");
                continue;
            }

            sqlite3* db = store->db_;
            SetKeepFilesOnClose(db, false);
            if (!Configure(db)) {
                std::string why = "cannot set it up: " + ErrorText(db);
                store->Close();
                return InMemoryInstead(std::move(store), why, seedFresh);
            }
            if (check.verdict == Verdict::Store) {
                store->schemaReady_ = true;
                return store;
            }
            // New store: the schema and the seed go into the file in one transaction, so a kill
            // part-way leaves a store that is still new and is seeded again at the next start.
            store->createdFresh_ = true;
            Seed(*store, seedFresh);
            store->Flush("the new store", false);
            return store;
        }
        return InMemoryInstead(std::move(store), "it is still damaged after being replaced", seedFresh);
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

    static void Seed(PrefStore& store, const std::function<void(PrefStore&)>& seedFresh) {
        if (!seedFresh) return;
        store.seeding_ = true;
        seedFresh(store);
        store.seeding_ = false;
    }

    static std::unique_ptr<PrefStore> InMemoryInstead(std::unique_ptr<PrefStore> store,
                                                      const std::string& why,
                                                      const std::function<void(PrefStore&)>& seedFresh) {
        LogError("preference store " + store->file_.string() + " cannot be used (" + why +
                 "); preferences of this run are kept in memory only");
        store->Close();
        store->values_.clear();
        store->pending_.clear();
        store->createdFresh_ = true;
        Seed(*store, seedFresh);
        store->pending_.clear();
        return store;
    }
};

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& file,
                                           std::function<void(PrefStore&)> seedFresh) {
    return PrefStoreOpener::Open(file, seedFresh);
}

std::unique_ptr<PrefStore> PrefStore::InMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore());
}

PrefStore::~PrefStore() {
    if (current == this) current = nullptr;
    if (db_ && !pending_.empty() && !Flush("the unsaved changes at close", false)) {
        std::string keys;
        for (const auto& [key, value] : pending_) keys += (keys.empty() ? "" : ", ") + key;
        LogError("preference changes lost at close: " + keys);
    }
    Close();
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
    if (!db_ && !seeding_) return true;
    if (auto it = pending_.find(key); it != pending_.end())
        it->second = std::move(change);
    else
        pending_.emplace(std::string(key), std::move(change));
    if (seeding_) return true;
    return Flush(key, true);
}

bool PrefStore::Flush(std::string_view what, bool isKey) {
    if (pending_.empty()) return true;
    auto fail = [&](const std::string& message) {
        LogError("could not save " +
                 (isKey ? "preference \"" + std::string(what) + "\"" : std::string(what)) + " to " +
                 file_.string() + ": " + message + "; kept in memory until the next successful save");
        retrying_ = true;
        return false;
    };
    if (simulateFailure_) return fail("simulated write failure");
    // One change to an existing table commits as a single autocommit statement; anything more goes
    // into one transaction so that earlier refused changes land together with this one.
    const bool single = schemaReady_ && pending_.size() == 1;
    const std::size_t count = pending_.size();
    bool ok = single || Exec(db_, "BEGIN IMMEDIATE");
    if (ok) ok = ApplyPending();
    if (ok && !single) ok = Exec(db_, "COMMIT");
    if (!ok) {
        std::string message = ErrorText(db_);
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return fail(message);
    }
    schemaReady_ = true;
    pending_.clear();
    if (retrying_) Log("saved " + std::to_string(count) + " preference changes to " + file_.string());
    retrying_ = false;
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
    return sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                              flags, &upsert_, nullptr) == SQLITE_OK &&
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
        const std::int64_t number = sqlite3_column_int64(stmt, 2);
        if (kind == static_cast<int>(PrefKind::Int) && type == SQLITE_INTEGER &&
            number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            values_.insert_or_assign(std::move(key), Value(static_cast<std::int32_t>(number)));
        } else if (kind == static_cast<int>(PrefKind::Float) && type == SQLITE_INTEGER && number >= 0 &&
                   number <= std::numeric_limits<std::uint32_t>::max()) {
            values_.insert_or_assign(std::move(key),
                                     Value(std::bit_cast<float>(static_cast<std::uint32_t>(number))));
        } else if (kind == static_cast<int>(PrefKind::Text) && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
            values_.insert_or_assign(
                std::move(key), Value(std::string(data ? data : "",
                                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)))));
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
    if (!db_) return 0;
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
