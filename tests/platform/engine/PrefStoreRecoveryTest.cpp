// The store keeps what it can: a later version's additions are used as they are, a damaged file
// gives up every row that can still be read, and a file that cannot be written is still read,
// with the changes kept, retried and the reason given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/PrefStore.h"
#include "platform/engine/PrefStoreTestSupport.h"

namespace {

using engine::PrefRecovery;
using engine::PrefStore;
using engine::PrefStoreOptions;
using storetest::CaptureConsole;
using storetest::RawDb;
using storetest::ReadBytes;
using storetest::TempDir;
using storetest::WriteBytes;

std::string Value(int i) { return "value-" + std::to_string(i) + std::string(300, static_cast<char>('a' + i % 26)); }

std::vector<std::string> Aside(const TempDir& dir) {
    std::vector<std::string> out;
    for (const auto& n : dir.Names())
        if (n.find(".bad-") != std::string::npos && !n.ends_with("-wal") && !n.ends_with("-shm")) out.push_back(n);
    return out;
}

PrefStoreOptions GameKeys() {
    PrefStoreOptions o;
    o.seedFresh = [](PrefStore& s) { s.SetInt("seeded", 1); };
    o.isGameKey = [](std::string_view key) { return key.starts_with("key") || key == "seeded"; };
    return o;
}

TEST(PrefStoreRecovery, ALaterVersionsTablesAndColumnsAreUsedAsTheyAre) {
    TempDir dir;
    CaptureConsole log;
    const auto file = dir / "prefs.db";
    PrefStore::Open(file)->SetInt("Cash", 10);
    RawDb(file).Exec("CREATE TABLE achievements(name TEXT); INSERT INTO achievements VALUES('first');"
                     "ALTER TABLE prefs ADD COLUMN changed INTEGER NOT NULL DEFAULT 0; UPDATE prefs SET changed = 7;"
                     "PRAGMA user_version = 2");
    {
        auto store = PrefStore::Open(file);
        EXPECT_FALSE(store->WasCreatedFresh());
        EXPECT_EQ(store->GetInt("Cash"), 10);
        EXPECT_TRUE(store->SetInt("Cash", 20));
        EXPECT_TRUE(store->SetInt("Level", 3));
    }
    EXPECT_TRUE(Aside(dir).empty()) << ::testing::PrintToString(dir.Names());
    RawDb raw(file);
    EXPECT_EQ(raw.Int("Cash"), 20);
    EXPECT_EQ(raw.Column("SELECT changed FROM prefs WHERE key = 'Cash'"), std::vector<std::string>{"7"})
        << "the later version's column is kept";
    EXPECT_EQ(raw.Column("SELECT name FROM achievements"), std::vector<std::string>{"first"});
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

// Damage of different kinds; every key that is still somewhere readable comes back, with its
// latest value, and nothing else does.
TEST(PrefStoreRecovery, ADamagedStoreGivesUpEveryReadableGameKey) {
    struct Case {
        const char* name;
        int keys;
        void (*damage)(const std::filesystem::path& file);
        int atLeast;  // keys expected back
    };
    const std::vector<Case> cases = {
        {"two damaged pages", 200,
         [](const std::filesystem::path& f) {
             std::string bytes = ReadBytes(f);
             for (std::size_t page : {5u, 12u})
                 for (std::size_t i = page * 4096; i < page * 4096 + 4096; ++i) bytes[i] = '\x5a';
             WriteBytes(f, bytes);
         },
         170},
        {"header gone", 60,
         [](const std::filesystem::path& f) {
             std::string bytes = ReadBytes(f);
             for (std::size_t i = 0; i < 100; ++i) bytes[i] = 'x';
             WriteBytes(f, bytes);
         },
         60},
        {"cut in half", 200,
         [](const std::filesystem::path& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); },
         80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        CaptureConsole log;
        const auto file = dir / "prefs.db";
        {
            auto store = PrefStore::Open(file);
            for (int i = 0; i < c.keys; ++i) store->SetString("key" + std::to_string(i), Value(i));
            store->SetString("key3", "newest");  // the latest value is the one that comes back
            store->SetString("other program", "not ours");
        }
        c.damage(file);
        auto store = PrefStore::Open(file, GameKeys());
        ASSERT_EQ(Aside(dir).size(), 1u);
        EXPECT_EQ(store->Recovery(), PrefRecovery::Recovered);
        EXPECT_EQ(store->GetInt("seeded"), 1) << "the fresh install's contents under what was carried over";
        EXPECT_FALSE(store->HasKey("other program")) << "only the game's keys are carried over";
        int back = 0;
        for (int i = 0; i < c.keys; ++i) {
            const std::string key = "key" + std::to_string(i);
            if (!store->HasKey(key)) continue;
            ++back;
            EXPECT_EQ(store->GetString(key), i == 3 ? "newest" : Value(i)) << key;
        }
        EXPECT_GE(back, c.atLeast);
        EXPECT_EQ(store->RecoveredKeys(), back);
        // Carried into the file itself, not only into memory.
        store.reset();
        EXPECT_EQ(PrefStore::Open(file)->Size(), static_cast<std::size_t>(back) + 1);
    }
}

TEST(PrefStoreRecovery, ValuesStillOnlyInTheWalComeBack) {
    TempDir dir, copy;
    CaptureConsole log;
    const auto file = dir / "prefs.db";
    auto store = PrefStore::Open(file);
    for (int i = 0; i < 30; ++i) store->SetString("key" + std::to_string(i), Value(i));
    // A copy taken while the game runs, as a kill leaves it: the rows are in the -wal file.
    ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u);
    std::filesystem::copy_file(file, copy / "prefs.db");
    std::filesystem::copy_file(file.string() + "-wal", copy / "prefs.db-wal");
    std::filesystem::resize_file(copy / "prefs.db", 0);  // the main file lost
    auto recovered = PrefStore::Open(copy / "prefs.db", GameKeys());
    EXPECT_EQ(recovered->Recovery(), PrefRecovery::Recovered);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(recovered->GetString("key" + std::to_string(i)), Value(i)) << i;
}

TEST(PrefStoreRecovery, NothingReadableSaysSo) {
    TempDir dir;
    CaptureConsole log;
    WriteBytes(dir / "prefs.db", std::string(5000, 'z'));
    auto store = PrefStore::Open(dir / "prefs.db", GameKeys());
    EXPECT_EQ(store->Recovery(), PrefRecovery::NotRecovered);
    EXPECT_EQ(store->GetInt("seeded"), 1);
    EXPECT_EQ(PrefStore::Open(dir / "prefs.db")->Recovery(), PrefRecovery::None) << "said once, at that start";
}

TEST(PrefStoreUnwritable, AReadOnlyFileIsReadAndTheChangesWaitForIt) {
    TempDir dir;
    CaptureConsole log;
    const auto file = dir / "prefs.db";
    {
        auto store = PrefStore::Open(file);
        store->SetInt("Cash", 500);
    }
    PrefStoreOptions ro = GameKeys();
    ro.vfs = storetest::ReadOnlyVfs();
    {
        auto store = PrefStore::Open(file, ro);
        EXPECT_EQ(store->GetInt("Cash"), 500) << "the player's progress, not a fresh install";
        EXPECT_FALSE(store->WasCreatedFresh());
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->SaveProblem(), "the save folder is read-only");
        EXPECT_FALSE(store->SetInt("Cash", 650)) << "not reported saved";
        EXPECT_EQ(store->GetInt("Cash"), 650);
        EXPECT_FALSE(store->RetryNow());
        EXPECT_EQ(RawDb(file).Int("Cash"), 500);
        EXPECT_EQ(log.Errors("cannot be written (the save folder is read-only)"), 1) << log.All();
    }
    EXPECT_EQ(RawDb(file).Int("Cash"), 500) << "nothing was written";
    EXPECT_TRUE(Aside(dir).empty());

    // A fresh install on a read-only folder plays from the seed.
    TempDir empty;
    auto fresh = PrefStore::Open(empty / "prefs.db", ro);
    EXPECT_EQ(fresh->GetInt("seeded"), 1);
    EXPECT_EQ(fresh->SaveProblem(), "the save folder is read-only");
}

TEST(PrefStoreUnwritable, ChangesLandOnceTheFileCanBeWrittenAgain) {
    TempDir dir;
    CaptureConsole log;
    const auto file = dir / "prefs.db";
    PrefStore::Open(file)->SetInt("Cash", 500);
    // Held by a second copy first: that copy reads the file and never writes it.
    auto first = PrefStore::Open(file);
    {
        auto second = PrefStore::Open(file, GameKeys());
        EXPECT_TRUE(second->HeldByAnotherCopy());
        EXPECT_EQ(second->GetInt("Cash"), 500);
        EXPECT_EQ(second->SaveProblem(), "the game is already running in another window");
        EXPECT_FALSE(second->SetInt("Cash", 1));
        EXPECT_FALSE(second->RetryNow());
        EXPECT_TRUE(first->SetInt("Cash", 600)) << "the first copy keeps saving";
    }
    EXPECT_EQ(RawDb(file).Int("Cash"), 600) << "the second copy did not write at close either";
    first.reset();

    // A full disk while playing: the reason is given and the change lands with a later write.
    auto store = PrefStore::Open(file);
    store->SetMaxPageCountForTest(1);
    EXPECT_FALSE(store->SetString("Big", std::string(64 * 1024, 'b')));
    EXPECT_EQ(store->SaveProblem(), "the disk is full");
    const int serial = store->SaveStateSerial();
    store->SetMaxPageCountForTest(0);
    EXPECT_TRUE(store->RetryNow());
    EXPECT_EQ(store->SaveProblem(), "");
    EXPECT_GT(store->SaveStateSerial(), serial);
    EXPECT_EQ(RawDb(file).Column("SELECT length(value) FROM prefs WHERE key = 'Big'"),
              std::vector<std::string>{"65536"});
}

}  // namespace

namespace {

// The worker folds the WAL into the file, and SQLite then starts the WAL over, so it stays small.
TEST(PrefStoreCheckpoints, TheWorkerFoldsTheWalInAndItStartsOver) {
    TempDir dir, copy;
    CaptureConsole log;
    const auto file = dir / "prefs.db";
    auto store = PrefStore::Open(file);
    std::uintmax_t firstWal = 0;
    for (int cycle = 0; cycle < 6; ++cycle) {
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(store->SetInt("Cash", cycle * 1000 + i));
        store->Checkpoint();
        ASSERT_TRUE(store->SetInt("Day", cycle));
        const auto wal = std::filesystem::file_size(file.string() + "-wal");
        if (cycle == 0) firstWal = wal;
        EXPECT_LE(wal, firstWal) << "cycle " << cycle << ": the WAL keeps growing";
    }
    // The main file alone (without its WAL) has the values of the last checkpoint.
    std::filesystem::copy_file(file, copy / "prefs.db");
    EXPECT_EQ(RawDb(copy / "prefs.db").Int("Cash"), 5299);
}

}  // namespace
