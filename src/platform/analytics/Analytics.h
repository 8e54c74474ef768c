#pragma once
// The analytics client. The game logs events by name (no parameters); every event of the run is kept
// in the run's event list, and while collection is enabled it is also appended to the
// analytics_events table of analytics.db in the user data folder (in memory when the run has none).
// Events logged before collection is enabled stay out of the table.
//
// Start-up asks for a dependency check first; its answer comes back on the main thread at the start
// of a later frame, never inside the call that asked.
//
//   analytics::Client::Current().CheckDependencies([](analytics::DependencyStatus s) { ... });
//   analytics::LogEvent("Menu_Play_");
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/EventLog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handles.h"
#include "platform/engine/System.h"

namespace analytics {

/// Outcome of the dependency check: Available, or why the client cannot run.
enum class DependencyStatus : unsigned char {
    Available,
    Missing,       // the services the client needs are not installed
    Disabled,      // they are switched off on the device
    OutOfDate,     // they are too old and could not be updated
    Updating,      // they are being updated right now; try again later
    NoPermission,  // the app may not use them
    Failed,        // anything else
};
/// "Available", "Missing", ...
std::string_view ToString(DependencyStatus status);

/// The client's app instance: what collection and events belong to.
struct App {
    std::string name;
    std::string runId;
};

struct Event {
    std::string name;
    double realTime = 0;  // seconds since the run began
    int64_t frame = 0;
    bool collected = false;  // collection was on, so it went to the table (or was meant to)
};

class Client final : public engine::System {
public:
    explicit Client(engine::Engine& engine);
    ~Client() override;

    /// The client of the running engine, created on first use.
    static Client& Current();

    /// Checks (and on a phone would try to repair) what the client needs. `done` runs once, on a
    /// later frame, with the outcome; it is dropped if `owner` is given and destroyed by then.
    void CheckDependencies(std::function<void(DependencyStatus)> done, const engine::Entity* owner = nullptr);
    const App& DefaultInstance() const { return app_; }

    void SetCollectionEnabled(bool enabled);
    bool collectionEnabled() const { return collecting_; }

    /// Records an event. An empty name is refused with a warning.
    void LogEvent(std::string_view name);

    /// Every event of this run, in order.
    const std::vector<Event>& events() const { return events_; }
    /// How many events of this run have exactly this name.
    int Count(std::string_view name) const;
    /// Writes the run's events to the console, one line each.
    void PrintEvents() const;
    const std::string& runId() const { return app_.runId; }

    /// The table's file; empty while it is in memory or not yet opened.
    std::filesystem::path databasePath() const { return dbPath_; }
    /// Rows of the table (all runs), read back for tests and for a developer.
    std::vector<StoredEvent> StoredEvents() const;

    // Set-up for the desktop build and for tests.
    /// The outcome the next checks report and how many frames they take (at least 1).
    void SetDependencyOutcome(DependencyStatus status, int frames = 2);
    /// Makes writes to the table fail from now on, as a full disk would.
    void SimulateWriteFailure(bool fail);

    void OnInput() override;

private:
    struct PendingCheck {
        std::function<void(DependencyStatus)> done;
        engine::HandleId owner;
        bool hasOwner = false;
        int64_t dueFrame = 0;
        DependencyStatus status = DependencyStatus::Available;
    };
    bool EnsureTable();
    void Store(const std::string& name);

    App app_;
    std::vector<Event> events_;
    std::vector<PendingCheck> pending_;
    DependencyStatus outcome_ = DependencyStatus::Available;
    int outcomeFrames_ = 2;
    bool collecting_ = false;

    std::unique_ptr<EventLog> log_;
    std::filesystem::path dbPath_;
    bool tableFailed_ = false;  // the table could not be opened; not tried again this run
    bool simulateFailure_ = false;
    int failedWrites_ = 0;  // in a row; only the first of a run of failures is logged
};

/// Logs an event with the running engine's client.
inline void LogEvent(std::string_view name) {
    Client::Current().LogEvent(name);
}

}  // namespace analytics
