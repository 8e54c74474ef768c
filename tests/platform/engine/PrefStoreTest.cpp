/*
 * Exercises PrefStore from the outside: values go in through one store and are read back from that
 * store, from another opened later on the same path, or straight from the file through RawDb, so
 * memory and disk are checked apart. Tests on one path share a fixture with a folder and a
 * captured log, while table-driven ones mostly make a new folder per case. Unusable files are
 * built first and then opened, to see them moved aside and a seeded store put in their place. A
 * store must be closed before its path is reopened, because a second one on a held file cannot
 * write.
 */
#include "platform/engine/PrefStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/PrefStoreTestSupport.h"

namespace {

using engine::PrefKind;
using engine::PrefStore;
using storetest::CaptureConsole;
using storetest::RawDb;
using storetest::ReadBytes;
using storetest::TempDir;
using storetest::WriteBytes;

class PrefStoreTest : public ::testing::Test {
protected:
    // Calls in one test share the same path, so a second call is a reopen, provided the earlier
    // store is already gone. With no argument the seed is an empty function.
    std::unique_ptr<PrefStore> OpenStore(std::function<void(PrefStore&)> seed = {}) {
        return PrefStore::Open(file, std::move(seed));
    }

    // Must stay above file, whose initialiser uses it: members are built in the order they are
    // declared.
    TempDir dir;
    CaptureConsole log;
    std::filesystem::path file = dir / "prefs.db";
};

TEST_F(PrefStoreTest, MissingKeysReadAsTheCallersDefault) {
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("nothing"), 0);
    EXPECT_EQ(store->GetInt("nothing", 7), 7);
    EXPECT_EQ(store->GetFloat("nothing"), 0.f);
    EXPECT_EQ(store->GetFloat("nothing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("nothing"), "");
    EXPECT_EQ(store->GetString("nothing", "fallback"), "fallback");
    // The six reads above must not have created the key as a side effect.
    EXPECT_FALSE(store->HasKey("nothing"));
    EXPECT_EQ(store->KindOf("nothing"), std::nullopt);
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

// Each key holds one kind; reading it as another kind gives the caller's default, and writing
// another kind replaces the old one, also in the file.
TEST_F(PrefStoreTest, KeyOfAnotherKindReadsAsDefault) {
    struct Case {
        const char* name;
        std::function<bool(PrefStore&)> write;
        PrefKind kind;
    };
    // The cases run in order on one file, so each write after the first replaces the kind left by
    // the case before. The repeated int at the end covers going from text back to int.
    const std::vector<Case> cases = {
        {"int", [](PrefStore& s) { return s.SetInt("k", 5); }, PrefKind::Int},
        {"float", [](PrefStore& s) { return s.SetFloat("k", 1.5f); }, PrefKind::Float},
        {"text", [](PrefStore& s) { return s.SetString("k", "x"); }, PrefKind::Text},
        {"int again", [](PrefStore& s) { return s.SetInt("k", 5); }, PrefKind::Int},
    };
    // The defaults differ from the stored values, so a default can be told from a hit. With 1.5f
    // stored, GetInt gives -9, GetFloat gives 1.5 and GetString gives "def".
    auto check = [](const PrefStore& s, PrefKind kind) {
        EXPECT_EQ(s.KindOf("k"), kind);
        EXPECT_EQ(s.GetInt("k", -9), kind == PrefKind::Int ? 5 : -9);
        EXPECT_EQ(s.GetFloat("k", -9.f), kind == PrefKind::Float ? 1.5f : -9.f);
        EXPECT_EQ(s.GetString("k", "def"), kind == PrefKind::Text ? "x" : "def");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto store = OpenStore();
            ASSERT_TRUE(c.write(*store));
            check(*store, c.kind);
        }
        // The temporary store lives until check returns and closes at the end of this statement,
        // so the next case can open the file again.
        check(*OpenStore(), c.kind);
    }
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(PrefStoreTest, ValuesRoundTripExactlyAcrossReopen) {
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"int.zero", 0},
        {"int.minus", -1},
        // Keys are case-sensitive: three different keys.
        {"Cash", 1},
        {"cash", 2},
        {"CASH", 3},
    };
    // Compared by bit pattern: -0, NaN payloads and denormals must come back unchanged.
    const std::vector<std::pair<std::string, std::uint32_t>> floatBits = {
        {"f.negzero", 0x80000000u}, {"f.nan", 0x7fc00001u},    {"f.negnan", 0xffc12345u},
        {"f.inf", 0x7f800000u},     {"f.denorm", 0x00000001u}, {"f.tenth", 0x3dcccccdu},
        {"f.max", 0x7f7fffffu},
    };
    // The quotes in t.sql and in one of the keys would end an SQL literal if they were pasted into
    // a statement, t.bytes is not valid UTF-8, and t.long, at 100003 bytes, is far larger than one
    // database page.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"t.empty", ""},
        {"t.sql", "it's \"quoted\"'); DROP TABLE prefs; --"},
        {"t.unicode", "Ünïcødé 日本語 🚗"},
        {"t.bytes", "\xff\xfe raw \x01\x7f bytes"},
        {"t.lines", "line\nbreak\ttab\r\n"},
        {"t.long", std::string(100000, 'x') + "end"},
        {"key with spaces & 'quotes\"", "v"},
        {"ключ", "значение"},
    };
    auto check = [&](const PrefStore& s) {
        // The defaults 42 and "missing" are not among the stored values, so a lost key cannot pass
        // as found. This matters most for int.zero and t.empty, whose values equal the getters'
        // own defaults.
        for (const auto& [k, v] : ints) EXPECT_EQ(s.GetInt(k, 42), v) << k;
        for (const auto& [k, bits] : floatBits)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(s.GetFloat(k, 42.f)), bits) << k;
        for (const auto& [k, v] : texts) EXPECT_EQ(s.GetString(k, "missing"), v) << k;
        // 7 + 7 + 8 = 22 keys. A smaller number would mean that keys such as Cash and cash had
        // been merged.
        EXPECT_EQ(s.Size(), ints.size() + floatBits.size() + texts.size());
    };
    {
        auto store = OpenStore();
        for (const auto& [k, v] : ints) ASSERT_TRUE(store->SetInt(k, v));
        // Both NaN patterns have the quiet bit set, so passing them around as float keeps their
        // payload; a signalling NaN could be changed on the way by the processor.
        for (const auto& [k, bits] : floatBits) ASSERT_TRUE(store->SetFloat(k, std::bit_cast<float>(bits)));
        for (const auto& [k, v] : texts) ASSERT_TRUE(store->SetString(k, v));
        check(*store);
    }
    check(*OpenStore());
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(PrefStoreTest, DeletedKeyStaysDeletedAfterReopen) {
    {
        auto store = OpenStore();
        store->SetInt("keep", 1);
        store->SetString("drop", "x");
        ASSERT_TRUE(store->DeleteKey("drop"));
        EXPECT_FALSE(store->HasKey("drop"));
        // Deleting a key that does not exist succeeds: the result says whether the deletion is
        // saved, not whether there was something to remove.
        EXPECT_TRUE(store->DeleteKey("never-there"));
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("drop"));
    EXPECT_EQ(store->GetInt("keep"), 1);
}

// Every way a store can be new: no file, an empty file (a kill between creating the file and the
// first write), and a database that holds nothing.
TEST_F(PrefStoreTest, NewStoreIsSeededOnceAndTheSeedIsOnDisk) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"no file", [](const std::filesystem::path&) {}},
        {"empty file", [](const std::filesystem::path& f) { WriteBytes(f, ""); }},
        {"database without tables",
         [](const std::filesystem::path& f) { RawDb(f).Exec("CREATE TABLE t(x); DROP TABLE t"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const auto path = caseDir / "prefs.db";
        c.make(path);
        // Counts across both opens below, so seeding again at the reopen would show as 2.
        int seeds = 0;
        auto seed = [&](PrefStore& s) {
            ++seeds;
            s.SetInt("modeunlock", 2);
            s.SetString("greeting", "hi");
        };
        {
            auto store = PrefStore::Open(path, seed);
            EXPECT_EQ(seeds, 1);
            EXPECT_TRUE(store->WasCreatedFresh());
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_EQ(store->GetInt("modeunlock"), 2);
            // Already committed while the store is still open, as if the game were killed now.
            RawDb raw(path);
            EXPECT_EQ(raw.Int("modeunlock"), 2);
            // SQLite gives a database version 0 until someone sets it, so the 1 must have been
            // written by the store.
            EXPECT_EQ(raw.Column("PRAGMA user_version"), std::vector<std::string>{"1"});
            // WAL mode is recorded in the database file itself, which is why this separate
            // connection sees it.
            EXPECT_EQ(raw.Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
            // Moves a seeded key away from its seed value, so a reopen that seeded again would
            // bring back 2 and fail the check for 5.
            store->SetInt("modeunlock", 5);
        }
        auto store = PrefStore::Open(path, seed);
        EXPECT_EQ(seeds, 1);
        EXPECT_FALSE(store->WasCreatedFresh());
        EXPECT_EQ(store->GetInt("modeunlock"), 5);
        EXPECT_EQ(store->GetString("greeting"), "hi");
        EXPECT_EQ(caseDir.Names().front(), "prefs.db");
        // An empty file or a database without tables is taken over in place and not put aside as a
        // bad one.
        for (const auto& name : caseDir.Names()) EXPECT_EQ(name.find(".bad-"), std::string::npos) << name;
    }
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

// A valid store with enough rows to span several pages, closed cleanly.
void MakeBigStore(const std::filesystem::path& f) {
    // 200 values of 500 bytes make 100000 bytes, more than 24 pages of 4096, so cutting the file
    // in half or damaging its third page hits real content.
    auto store = PrefStore::Open(f);
    for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(500, 'a' + i % 26));
}

void Truncate(const std::filesystem::path& f, std::uintmax_t size) {
    std::filesystem::resize_file(f, size);
}

// Leaves a database whose contents are still in its -wal file.
void MakeForeignWalDatabase(const std::filesystem::path& f) {
    RawDb raw(f);
    raw.Exec(
        "PRAGMA journal_mode=WAL; CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT);"
        "INSERT INTO users(name) VALUES('someone')");
    // The last connection to close normally folds the WAL into the main file and removes it. The
    // two settings below turn the folding off and keep the file, and they have to be made before
    // raw closes at the end of the function, or the row would no longer be in the -wal file.
    int one = 1;
    sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // This call takes its setting through a pointer, hence the variable.
    sqlite3_file_control(raw.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &one);
}

// Whatever is wrong with the file, the outcome must be the same: it moves with its companions
// under one ".bad-" name, a single error line gives both paths, and a seeded store that can save
// takes over the original path.
TEST(PrefStoreBadFile, IsKeptAsideWithItsCompanionsAndAFreshStoreIsSeeded) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"text file", [](const auto& f) { WriteBytes(f, std::string(3000, 'z') + "\nnot a database\n"); }},
        {"garbage after a database header",
         [](const auto& f) {
             // SQLite's signature is 16 bytes including a closing NUL, which is appended by hand
             // because building a string from the literal stops before it. The file therefore
             // passes for a database until the bytes after the signature are read.
             WriteBytes(f, std::string("SQLite format 3") + '\0' + std::string(8000, '\x5a'));
         }},
        {"truncated database",
         [](const auto& f) {
             MakeBigStore(f);
             // A database is a whole number of pages, so half its size plus 100 falls inside one:
             // with 4096-byte pages the last piece is 100 or 2148 bytes long.
             Truncate(f, std::filesystem::file_size(f) / 2 + 100);
         }},
        {"truncated inside the header",
         [](const auto& f) {
             MakeBigStore(f);
             // The database header is 100 bytes long, so 60 leaves the signature whole and cuts
             // off the rest.
             Truncate(f, 60);
         }},
        {"damaged page",
         [](const auto& f) {
             MakeBigStore(f);
             std::string bytes = ReadBytes(f);
             // Overwrites bytes 8192 to 8255, the start of the third page, where a b-tree page
             // keeps its own header. The file header and the first two pages stay intact, so
             // looking at the start of the file is not enough to notice the damage.
             for (std::size_t i = 2 * 4096; i < 2 * 4096 + 64; ++i) bytes[i] = '\xa5';
             WriteBytes(f, bytes);
         }},
        {"another program's database in WAL mode", MakeForeignWalDatabase},
        // SQLite reports this one with its plain error code, as if it were a passing problem.
        {"a header of a file format SQLite does not know",
         [](const auto& f) {
             MakeBigStore(f);
             std::string bytes = ReadBytes(f);
             // Bytes 18 and 19 hold the write and read format versions. SQLite uses 1 for a
             // rollback journal and 2 for WAL, so 7 is neither.
             bytes[18] = bytes[19] = '\x07';
             WriteBytes(f, bytes);
         }},
        {"our table name with other columns",
         [](const auto& f) { RawDb(f).Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"); }},
        {"a table of ours beside another one in a file not marked as ours",
         [](const auto& f) {
             // The user_version stays 0 here and there is a second table, so a table with the
             // store's name must not be enough to claim the file.
             RawDb(f).Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);"
                           "CREATE TABLE extra(x)");
         }},
        {"empty file beside a WAL with data",
         [](const auto& f) {
             // An empty file alone counts as a new store, as the seeding test shows; it is the
             // data in the -wal file beside it that makes this one a bad file to keep.
             WriteBytes(f, "");
             WriteBytes(std::filesystem::path(f.string() + "-wal"), std::string(5000, '\x11'));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "prefs.db";
        c.make(file);
        std::map<std::string, std::string> before;  // suffix -> bytes
        // Taken after make has closed its connections and before the store opens. Companions that
        // do not exist are left out, so only files that were really there are looked for later.
        for (const char* suffix : {"", "-wal", "-shm"})
            if (std::filesystem::exists(file.string() + suffix))
                before[suffix] = ReadBytes(file.string() + suffix);
        ASSERT_FALSE(before.empty());

        // Starts after make, because MakeBigStore opens a real store and anything logged there
        // must not count towards the single error expected below.
        CaptureConsole log;
        int seeds = 0;
        auto seed = [&](PrefStore& s) {
            ++seeds;
            s.SetInt("seeded", 1);
        };
        auto store = PrefStore::Open(file, seed);
        EXPECT_EQ(seeds, 1);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->WasCreatedFresh());
        EXPECT_EQ(store->GetInt("seeded"), 1);

        // Collects main files only, so a database moved together with its -wal and -shm still
        // counts as one.
        std::vector<std::string> aside;
        for (const auto& name : dir.Names())
            if (name.starts_with("prefs.db.bad-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                aside.push_back(name);
        ASSERT_EQ(aside.size(), 1u) << ::testing::PrintToString(dir.Names());
        const auto asidePath = dir / aside[0];
        // SQLite finds a WAL by adding "-wal" to the database's path, so the suffix has to follow
        // the new name. A companion named in any other way would be cut off from its database.
        for (const auto& [suffix, bytes] : before) {
            ASSERT_TRUE(std::filesystem::exists(asidePath.string() + suffix)) << suffix;
            // The -shm file is SQLite's scratch index, rebuilt by whoever opens the database.
            if (suffix != "-shm") {
                // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files' bytes on a
                // mismatch.
                EXPECT_TRUE(ReadBytes(asidePath.string() + suffix) == bytes)
                    << "bytes of " << suffix << " changed";
            }
        }
        const auto errors = log.ErrorLines();
        ASSERT_EQ(errors.size(), 1u) << log.All();
        // The space matters: the new path begins with the old one, so without it this search would
        // also match a line that gives only the new path.
        EXPECT_NE(errors[0].find(file.string() + " "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(asidePath.string()), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];

        // The fresh store is a normal store from now on.
        ASSERT_TRUE(store->SetInt("after", 1));
        // Closes the store first. The assignment below alone would run Open while the old store
        // still held the file.
        store.reset();
        store = PrefStore::Open(file, seed);
        EXPECT_EQ(seeds, 1);
        EXPECT_EQ(store->GetInt("after"), 1);
        // Still the one error from the first open: the reopen found a good store and had nothing
        // to report.
        EXPECT_EQ(log.Errors(), 1) << log.All();
    }
}

TEST(PrefStoreBadFile, ForeignDatabaseKeptAsideStillOpensWithItsWal) {
    TempDir dir;
    CaptureConsole log;
    MakeForeignWalDatabase(dir / "prefs.db");
    // The returned store is a temporary that closes at the end of this statement, before RawDb
    // looks at the moved files.
    PrefStore::Open(dir / "prefs.db");
    std::string aside;
    for (const auto& name : dir.Names())
        if (name.starts_with("prefs.db.bad-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            aside = name;
    ASSERT_FALSE(aside.empty());
    // The row was only ever in the -wal file, so reading it back shows that the moved pair still
    // belongs together.
    EXPECT_EQ(RawDb(dir / aside).Column("SELECT name FROM users"), std::vector<std::string>{"someone"});
}

// The two moves follow each other closely, so a name made only from a time in whole seconds could
// repeat, and the second file would then take the place of the first.
TEST(PrefStoreBadFile, SecondBadFileGetsItsOwnName) {
    TempDir dir;
    CaptureConsole log;
    const auto file = dir / "prefs.db";
    WriteBytes(
        file, "first bad file, long enough to not be a database header.....................................");
    PrefStore::Open(file);
    // Overwrites the fresh store that the first Open left at this path.
    WriteBytes(
        file, "second bad file, also long enough to not be a database header...............................");
    PrefStore::Open(file);
    std::vector<std::string> contents;
    for (const auto& name : dir.Names())
        if (name.starts_with("prefs.db.bad-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            contents.push_back(ReadBytes(dir / name).substr(0, 6));
    // Sorted by content, so the test does not depend on how the two names compare.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second"}));
    EXPECT_EQ(log.Errors(), 2) << log.All();
}

TEST_F(PrefStoreTest, PathThatIsAFolderKeepsTheRunInMemory) {
    // A folder cannot be opened as a database, and unlike a bad file it is left where it is, so
    // the store has no place to save and runs from memory, seeded as usual.
    std::filesystem::create_directory(file);
    int seeds = 0;
    auto store = OpenStore([&](PrefStore& s) {
        ++seeds;
        s.SetInt("modeunlock", 2);
    });
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(seeds, 1);
    EXPECT_EQ(store->GetInt("modeunlock"), 2);
    EXPECT_FALSE(store->SetInt("Cash", 3)) << "kept for the run, not saved";
    EXPECT_EQ(store->GetInt("Cash"), 3);
    EXPECT_FALSE(store->SaveProblem().empty());
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // One error naming the path covers the whole run; the refused write above must not add
    // another.
    EXPECT_EQ(log.Errors(file.string()), 1) << log.All();
}

// The disk refuses writes for a while. Values stay readable, the store file keeps what it had, and
// everything lands with the first write the disk accepts again.
TEST_F(PrefStoreTest, RefusedWritesAreKeptAndSavedWithTheNextGoodWrite) {
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> refuse;
        std::function<void(PrefStore&)> allow;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"simulated failure", [](PrefStore& s) { s.SimulateWriteFailure(true); },
         [](PrefStore& s) { s.SimulateWriteFailure(false); }, "simulated write failure"},
        // SQLite reports a full disk and a file at its page limit the same way.
        {"full disk", [](PrefStore& s) { s.SetMaxPageCountForTest(1); },
         [](PrefStore& s) { s.SetMaxPageCountForTest(0); }, "database or disk is full"},
    };
    const std::string big(64 * 1024, 'b');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const auto path = caseDir / "prefs.db";
        // The fixture's log is shared by the cases, so the counts have to start from zero again.
        log.Clear();
        {
            auto store = PrefStore::Open(path);
            ASSERT_TRUE(store->SetInt("Cash", 100));
            ASSERT_TRUE(store->SetInt("Old", 1));
            c.refuse(*store);

            // The order matters for the full disk: Big needs about 16 new pages of 4096 bytes and
            // cannot fit, and while it waits, the two small changes after it are refused as well,
            // because a write takes along what is still pending.
            EXPECT_FALSE(store->SetString("Big", big));
            EXPECT_FALSE(store->SetInt("Cash", 150));
            EXPECT_FALSE(store->DeleteKey("Old"));
            // One entry per key: Big, Cash and Old. A refused delete waits just like a refused
            // write.
            EXPECT_EQ(store->PendingWrites(), 3u);
            EXPECT_EQ(store->GetString("Big"), big);
            EXPECT_EQ(store->GetInt("Cash"), 150);
            EXPECT_FALSE(store->HasKey("Old"));
            // Every key is reported once, when its own change is refused, and not again when a
            // later write fails while it is still waiting.
            for (const char* key : {"\"Big\"", "\"Cash\"", "\"Old\""})
                EXPECT_EQ(log.Errors(key), 1) << key << "\n" << log.All();
            EXPECT_EQ(log.Errors(c.message), 3) << log.All();
            {
                RawDb raw(path);
                EXPECT_EQ(raw.Int("Cash"), 100);
                EXPECT_EQ(raw.Int("Old"), 1);
                EXPECT_EQ(raw.Int("Big"), std::nullopt);
            }

            c.allow(*store);
            // This write carries the three waiting changes with it, the delete included, so
            // nothing is pending afterwards and the file has all four while the store is still
            // open.
            EXPECT_TRUE(store->SetInt("Level", 3));
            EXPECT_EQ(store->PendingWrites(), 0u);
            RawDb raw(path);
            EXPECT_EQ(raw.Int("Cash"), 150);
            EXPECT_EQ(raw.Int("Level"), 3);
            EXPECT_EQ(raw.Int("Old"), std::nullopt);
        }
        auto store = PrefStore::Open(path);
        EXPECT_EQ(store->GetString("Big"), big);
        EXPECT_EQ(store->GetInt("Cash"), 150);
        EXPECT_EQ(store->GetInt("Level"), 3);
        EXPECT_FALSE(store->HasKey("Old"));
        // Only the three refusals: neither saving the waiting changes nor the reopen logs an
        // error.
        EXPECT_EQ(log.Errors(), 3) << log.All();
    }
}

TEST_F(PrefStoreTest, RefusedWritesAreRetriedAtClose) {
    {
        auto store = OpenStore();
        store->SimulateWriteFailure(true);
        EXPECT_FALSE(store->SetInt("Cash", 7));
        // No write follows once the failure is lifted, so only the close can bring the 7 into the
        // file.
        store->SimulateWriteFailure(false);
    }
    EXPECT_EQ(OpenStore()->GetInt("Cash"), 7);

    log.Clear();
    {
        auto store = OpenStore();
        store->SimulateWriteFailure(true);
        // This time the failure lasts through the close, so the 8 is lost: the log must name the
        // key, and the file keeps the earlier 7.
        EXPECT_FALSE(store->SetInt("Cash", 8));
    }
    EXPECT_EQ(log.Errors("lost at close: Cash"), 1) << log.All();
    EXPECT_EQ(OpenStore()->GetInt("Cash"), 7);
}

TEST_F(PrefStoreTest, CurrentIsClearedWhenItsStoreCloses) {
    auto store = PrefStore::InMemory();
    PrefStore::SetCurrent(store.get());
    EXPECT_EQ(PrefStore::Current(), store.get());
    // A store made in memory reports its writes as successful although it is not persistent,
    // whereas one that was meant for a file and cannot save returns false.
    EXPECT_TRUE(store->SetInt("a", 1));
    EXPECT_FALSE(store->IsPersistent());
    // SetCurrent was given a plain pointer while the unique_ptr kept ownership, so the closing
    // store has to clear it, or Current would point to a destroyed object.
    store.reset();
    EXPECT_EQ(PrefStore::Current(), nullptr);
}

}  // namespace
