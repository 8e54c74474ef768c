/*
 * Tests the analytics client: the dependency check that comes before collection, the list of
 * events kept for the run and the SQLite table that outlives it. A logged name goes into the run's
 * list, and into the table only while collection is on and the file can be written. The tests read
 * the table through their own SQLite connection, so the client's reader isn't needed to confirm
 * what was stored. Failures of the file are expected to cost stored rows and a log line, but not
 * the events in the list.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/analytics/Analytics.h"

using analytics::DependencyStatus;

namespace {

struct Row {
    std::string time, runId, name;
};

// Reads the table straight from the file, as a developer would, independent of the client.
std::vector<Row> ReadTable(const std::filesystem::path& file) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    // Read-only mode doesn't create a missing file, so an absent table file is reported as a
    // failure instead of reading as empty.
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails, and it has to be closed then
        // too; closing null does nothing.
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << file;
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    // The tests pick rows by position, so the order has to be fixed.
    if (sqlite3_prepare_v2(db, "SELECT time, run_id, name FROM analytics_events ORDER BY id", -1, &st,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto col = [st](int i) {
                // The text belongs to the statement and lasts only until the next step, so it is
                // copied into a string.
                return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            };
            rows.push_back({col(0), col(1), col(2)});
        }
    } else {
        ADD_FAILURE() << "no analytics_events table: " << sqlite3_errmsg(db);
    }
    // The statement has to go before its connection, because sqlite3_close refuses while one is
    // still open. If the prepare failed, st is null and this does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// "2024-05-01T12:00:00.123Z": UTC with milliseconds.
bool IsIsoUtc(const std::string& s) {
    // A d in the shape stands for a digit and other characters for themselves. Comparing lengths
    // first keeps the index inside both strings. The ranges aren't checked, so a month of 99 would
    // pass.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (s.size() != shape.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != shape[i])
            return false;
    return true;
}

}  // namespace

// The answer is due on exactly the configured frame: with 5 set, four frames bring nothing and the
// fifth brings it. Ten more frames then show that it isn't repeated.
TEST(Analytics, DependencyCheckAnswersOnALaterFrame) {
    struct Case {
        DependencyStatus outcome;
        int frames;
    };
    const Case cases[] = {{DependencyStatus::Available, 1},
                          {DependencyStatus::Available, 5},
                          {DependencyStatus::Missing, 2},
                          {DependencyStatus::OutOfDate, 3}};
    for (const Case& c : cases) {
        harness::Harness h;
        auto& client = analytics::Client::Current();
        client.SetDependencyOutcome(c.outcome, c.frames);
        std::vector<DependencyStatus> answers;
        client.CheckDependencies([&](DependencyStatus s) { answers.push_back(s); });
        EXPECT_TRUE(answers.empty()) << "never inside the call";
        h.Frames(c.frames - 1);
        EXPECT_TRUE(answers.empty()) << ToString(c.outcome);
        h.Frame();
        ASSERT_EQ(answers.size(), 1u) << ToString(c.outcome);
        EXPECT_EQ(answers[0], c.outcome);
        h.Frames(10);
        EXPECT_EQ(answers.size(), 1u) << "answered once";
    }
    EXPECT_EQ(analytics::ToString(DependencyStatus::Available), "Available");
}

// The owner passed along with the callback ties the answer to that object's life, so destroying it
// before the answer is due cancels the call.
TEST(Analytics, DependencyAnswerForADestroyedOwnerIsDropped) {
    harness::Harness h;
    auto& owner = h.engine().CreateObject("Starter");
    int answers = 0;
    analytics::Client::Current().CheckDependencies([&](DependencyStatus) { ++answers; }, &owner);
    h.engine().Destroy(&owner);
    h.Frames(5);
    EXPECT_EQ(answers, 0);
}

// The callback itself turns collection on, so the first event, logged before the answer, stays
// uncollected in both cases. The second is collected only when the dependency is available, which
// leaves one row in the table.
TEST(Analytics, StartUpFlowEnablesCollectionOnlyWhenAvailable) {
    for (DependencyStatus outcome : {DependencyStatus::Available, DependencyStatus::Disabled}) {
        harness::Harness h;
        auto& client = analytics::Client::Current();
        client.SetDependencyOutcome(outcome);
        client.CheckDependencies([&](DependencyStatus s) {
            if (s == DependencyStatus::Available) {
                EXPECT_EQ(client.DefaultInstance().name, "[DEFAULT]");
                client.SetCollectionEnabled(true);
            }
        });
        analytics::LogEvent("Menu_Play_");  // before the answer: kept in the list, not in the table
        h.Frames(3);
        analytics::LogEvent("Select_Mode_1");
        const bool available = outcome == DependencyStatus::Available;
        EXPECT_EQ(client.collectionEnabled(), available);
        ASSERT_EQ(client.events().size(), 2u);
        EXPECT_FALSE(client.events()[0].collected);
        EXPECT_EQ(client.events()[1].collected, available);
        const auto file = h.dataDir() / "analytics.db";
        if (available) {
            const auto rows = ReadTable(file);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].name, "Select_Mode_1");
        } else {
            EXPECT_FALSE(std::filesystem::exists(file)) << "no file for a run without collection";
        }
    }
}

TEST(Analytics, TableKeepsTimeRunIdAndNameAcrossRuns) {
    harness::Harness h;
    // The first run's id is copied out because the client is asked for anew after the restart.
    std::string firstRun;
    {
        auto& client = analytics::Client::Current();
        client.SetCollectionEnabled(true);
        firstRun = client.runId();
        analytics::LogEvent("Start_Mode_2_Level_0");
        // Names reach the table as bound values, verbatim.
        analytics::LogEvent("x'); DROP TABLE analytics_events; --");
        // With collection off the event still counts in the run's list but adds no row.
        client.SetCollectionEnabled(false);
        analytics::LogEvent("Restart_Mode_2_Level_0");
        EXPECT_EQ(client.Count("Restart_Mode_2_Level_0"), 1);
    }
    // The data folder survives the restart, so the second run adds to the same table while its
    // list starts empty.
    h.Restart();
    auto& client = analytics::Client::Current();
    EXPECT_NE(client.runId(), firstRun);
    EXPECT_TRUE(client.events().empty()) << "the list belongs to one run";
    client.SetCollectionEnabled(true);
    analytics::LogEvent("Success_Mode_2_Level_0");

    const auto rows = ReadTable(h.dataDir() / "analytics.db");
    // Two rows come from the first run and one from the second; the event logged with collection
    // off is absent.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Start_Mode_2_Level_0");
    EXPECT_EQ(rows[1].name, "x'); DROP TABLE analytics_events; --");
    EXPECT_EQ(rows[2].name, "Success_Mode_2_Level_0");
    EXPECT_EQ(rows[0].runId, firstRun);
    EXPECT_EQ(rows[1].runId, firstRun);
    EXPECT_EQ(rows[2].runId, client.runId());
    for (const Row& r : rows) EXPECT_TRUE(IsIsoUtc(r.time)) << r.time;
    EXPECT_EQ(client.StoredEvents().size(), 3u);

    // Old lines are cleared first, so the matches below can only come from PrintEvents.
    h.console().ClearLines();
    client.PrintEvents();
    EXPECT_TRUE(h.Logged("Success_Mode_2_Level_0"));
    EXPECT_TRUE(h.Logged(client.runId()));
}

// Two failed writes in a row give one error, which names the first lost event, and the next good
// write reports how many were lost. Lost events aren't written later, so the table holds a and d
// while the list holds all four.
TEST(Analytics, WriteFailuresAreLoggedOnceAndTheGameGoesOn) {
    harness::Harness h;
    auto& client = analytics::Client::Current();
    client.SetCollectionEnabled(true);
    analytics::LogEvent("a");
    client.SimulateWriteFailure(true);
    analytics::LogEvent("b");
    analytics::LogEvent("c");
    EXPECT_EQ(h.Errors("analytics: cannot store event 'b'"), 1);
    EXPECT_EQ(h.Errors("analytics:"), 1) << "a run of failures is logged once";
    client.SimulateWriteFailure(false);
    analytics::LogEvent("d");
    EXPECT_TRUE(h.Logged("takes writes again after 2 lost events"));
    EXPECT_EQ(client.events().size(), 4u) << "every event stays in the run's list";
    const auto rows = ReadTable(h.dataDir() / "analytics.db");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "d");
}

TEST(Analytics, UnusableFileKeepsEventsInTheList) {
    harness::Harness h;
    std::filesystem::create_directory(h.dataDir() / "analytics.db");  // a folder where the file should be
    auto& client = analytics::Client::Current();
    client.SetCollectionEnabled(true);
    analytics::LogEvent("Menu_Play_");
    analytics::LogEvent("Yes_Click_");
    // Two events were logged, but the failed opening is reported once.
    EXPECT_EQ(h.Errors("analytics: cannot open"), 1);
    EXPECT_EQ(client.events().size(), 2u);
    EXPECT_TRUE(client.StoredEvents().empty());
}

// Uses a bare engine with no user folder set instead of the harness, which has a data folder. The
// database path is then empty, yet StoredEvents still returns the event with its run id.
TEST(Analytics, WithoutAUserFolderTheTableLivesInMemory) {
    engine::EngineConfig cfg;
    cfg.echoConsole = false;
    cfg.captureConsole = true;
    engine::Engine e(cfg);
    auto& client = analytics::Client::Current();
    client.SetCollectionEnabled(true);
    analytics::LogEvent("Failed_Mode_5");
    EXPECT_TRUE(client.databasePath().empty());
    const auto stored = client.StoredEvents();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "Failed_Mode_5");
    EXPECT_EQ(stored[0].runId, client.runId());
}

// An empty name is turned away before it reaches the run's list, and one warning is logged.
TEST(Analytics, EmptyNamesAreRefused) {
    harness::Harness h;
    analytics::LogEvent("");
    EXPECT_TRUE(analytics::Client::Current().events().empty());
    EXPECT_EQ(h.Warnings("event without a name"), 1);
}
