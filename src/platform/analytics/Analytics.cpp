/*
 * Keeps a run's named events in memory and, while collection is on, passes each one through Store
 * to a SQLite-backed EventLog. EnsureTable opens that log when it is first needed and remembers a
 * failure, so storage trouble costs only the stored rows and the in-memory list stays complete.
 * Dependency checks travel separately: CheckDependencies queues a request with its outcome and due
 * frame, and OnInput delivers it once that frame is reached. The run id made in the constructor
 * ties stored rows to their run.
 */
#include "platform/analytics/Analytics.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "platform/engine/Console.h"
#include "platform/engine/Paths.h"

namespace analytics {

namespace {

constexpr const char* kFileName = "analytics.db";

// Two random draws fill the 64 bits, and mixing in the clock keeps ids apart even where
// random_device repeats itself. The result is 16 hex digits, zero-padded, so the buffer needs 17
// bytes.
std::string NewRunId() {
    std::random_device rd;
    const uint64_t high = (uint64_t(rd()) << 32) ^ rd();
    const auto now = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(high ^ now));
    return buf;
}

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];  // room for any value the compiler can imagine in each field
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

}  // namespace

std::string_view ToString(DependencyStatus status) {
    // The order must follow DependencyStatus, because the enum value is the index. A value past
    // the end reads as "Failed".
    static constexpr std::array<std::string_view, 7> kNames = {
        "Available", "Missing", "Disabled", "OutOfDate", "Updating", "NoPermission", "Failed"};
    const auto i = static_cast<size_t>(status);
    return i < kNames.size() ? kNames[i] : "Failed";
}

Client::Client(engine::Engine& engine) : engine::System(engine) {
    app_.name = "[DEFAULT]";
    app_.runId = NewRunId();
}

Client::~Client() = default;

Client& Client::Current() {
    return engine::Engine::Current().GetSystem<Client>();
}

void Client::CheckDependencies(std::function<void(DependencyStatus)> done, const engine::Entity* owner) {
    PendingCheck check;
    check.done = std::move(done);
    if (owner) {
        // A handle is kept instead of the pointer, since the entity may be destroyed before the
        // answer is due.
        check.owner = owner->Handle();
        check.hasOwner = true;
    }
    // With the default of 2 frames, a check asked for on frame 10 is due on frame 12. The outcome
    // is copied as well, so a later SetDependencyOutcome does not change checks already waiting.
    check.dueFrame = engine_.time().frameCount() + outcomeFrames_;
    check.status = outcome_;
    pending_.push_back(std::move(check));
}

void Client::SetDependencyOutcome(DependencyStatus status, int frames) {
    outcome_ = status;
    outcomeFrames_ = frames < 1 ? 1 : frames;
}

void Client::OnInput() {
    if (pending_.empty()) return;
    const int64_t frame = engine_.time().frameCount();
    // Taken out before calling: a handler may ask for another check.
    std::vector<PendingCheck> due;
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].dueFrame <= frame) {
            due.push_back(std::move(pending_[i]));
            // The next element slides into slot i, so the index stays put; erasing in place also
            // keeps answers in the order they were asked for.
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (PendingCheck& c : due) {
        // Resolved just before each call, because an earlier handler in this loop may have
        // destroyed the owner.
        if (c.hasOwner && !engine::HandleTable::Resolve(c.owner)) continue;
        if (c.done) c.done(c.status);
    }
}

void Client::SetCollectionEnabled(bool enabled) {
    if (enabled == collecting_) return;
    collecting_ = enabled;
    if (enabled) EnsureTable();
}

void Client::LogEvent(std::string_view name) {
    if (name.empty()) {
        engine::LogWarning("analytics: an event without a name was not logged");
        return;
    }
    Event e;
    e.name = std::string(name);
    e.realTime = engine_.time().realtimeSinceStartup();
    e.frame = engine_.time().frameCount();
    // Records the intent at this moment; it stays true even if the write below fails.
    e.collected = collecting_;
    events_.push_back(e);
    if (collecting_) Store(e.name);
}

bool Client::EnsureTable() {
    if (log_) return true;
    if (tableFailed_) return false;
    const std::filesystem::path& dir = engine_.config().userDataDir;
    std::filesystem::path file;
    // If there is no data folder, or it cannot be created, the path stays empty and Open uses a
    // database in memory.
    if (!dir.empty() && engine::EnsureDir(dir)) file = dir / kFileName;
    auto log = std::make_unique<EventLog>();
    if (!log->Open(file)) {
        // The events stay in the run's list; the game goes on without the table.
        engine::LogError("analytics: " + log->error() + "; events of this run are not stored");
        tableFailed_ = true;
        return false;
    }
    // The switch may have been set before the log existed, so it is handed over here.
    log->SimulateWriteFailure(simulateFailure_);
    dbPath_ = file;
    // Assigned only after a successful Open, so a non-null log_ means a usable table.
    log_ = std::move(log);
    return true;
}

void Client::Store(const std::string& name) {
    if (!EnsureTable()) return;
    if (log_->Append(UtcNow(), app_.runId, name)) {
        // Three failures followed by a success give one error line, then this message with 3, and
        // the count starts over.
        if (failedWrites_ > 0)
            engine::Log("analytics: the event table takes writes again after " +
                        std::to_string(failedWrites_) + " lost events");
        failedWrites_ = 0;
        return;
    }
    if (failedWrites_++ == 0)
        engine::LogError("analytics: cannot store event '" + name + "': " + log_->error() +
                         " (further failures are not logged until a write succeeds)");
}

void Client::SimulateWriteFailure(bool fail) {
    simulateFailure_ = fail;
    if (log_) log_->SimulateWriteFailure(fail);
}

std::vector<StoredEvent> Client::StoredEvents() const {
    return log_ ? log_->ReadAll() : std::vector<StoredEvent>{};
}

int Client::Count(std::string_view name) const {
    int n = 0;
    for (const Event& e : events_)
        if (e.name == name) ++n;
    return n;
}

void Client::PrintEvents() const {
    engine::Log("analytics: " + std::to_string(events_.size()) + " events in run " + app_.runId +
                (collecting_ ? " (collection on)" : " (collection off)"));
    char buf[64];
    for (const Event& e : events_) {
        std::snprintf(buf, sizeof buf, "  %9.3f s  frame %-7lld ", e.realTime,
                      static_cast<long long>(e.frame));
        engine::Log(std::string(buf) + e.name + (e.collected ? "" : "  (not collected)"));
    }
}

}  // namespace analytics
