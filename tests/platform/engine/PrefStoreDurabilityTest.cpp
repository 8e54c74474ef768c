// A writer process is killed at random moments; every value it reported saved must still be there
// and the file must pass SQLite's integrity check.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "platform/engine/PrefStore.h"
#include "platform/engine/PrefStoreTestSupport.h"

namespace {

using storetest::CaptureConsole;
using storetest::RawDb;
using storetest::TempDir;

// Reads the child's output, keeping the last complete line's number.
class ReportReader {
public:
    explicit ReportReader(int fd) : fd_(fd) {}
    /// Reads what is available until `deadline`, or until end of output when `toEnd`.
    void Read(std::chrono::steady_clock::time_point deadline, bool toEnd) {
        char buf[4096];
        for (;;) {
            int timeout = -1;
            if (!toEnd) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0) return;
                timeout = static_cast<int>(left.count());
            }
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, timeout) <= 0) continue;
            ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0) return;  // end of output
            for (ssize_t i = 0; i < n; ++i) {
                if (buf[i] == '\n') {
                    last_ = std::stoll(line_);
                    ++reports_;
                    line_.clear();
                } else {
                    line_ += buf[i];
                }
            }
        }
    }
    long long last() const { return last_; }
    long long reports() const { return reports_; }

private:
    int fd_;
    std::string line_;  // a line cut off by the kill is never counted
    long long last_ = 0;
    long long reports_ = 0;
};

TEST(PrefStoreDurability, KilledWriterLosesNoReportedValue) {
#ifndef STORE_WRITER_PATH
    GTEST_SKIP() << "store_writer was not built";
#else
    TempDir dir;
    CaptureConsole log;
    const auto file = dir / "prefs.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(1, 60);

    long long lastReported = 0;
    long long totalReports = 0;
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            execl(STORE_WRITER_PATH, "store_writer", file.c_str(), "counter", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        ReportReader reader(fds[0]);
        reader.Read(std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(rng)), false);
        kill(pid, SIGKILL);
        reader.Read({}, true);  // values already in the pipe were reported too
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;

        if (reader.reports() > 0) {
            EXPECT_GT(reader.last(), lastReported);
            lastReported = reader.last();
        }
        totalReports += reader.reports();
        {
            RawDb raw(file);
            EXPECT_EQ(raw.Column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
            // Killed before its first write, the writer may not have made the table yet.
            if (lastReported > 0) {
                auto stored = raw.Int("counter");
                ASSERT_TRUE(stored.has_value());
                EXPECT_GE(*stored, lastReported);
            }
        }
        auto store = engine::PrefStore::Open(file);
        EXPECT_GE(store->GetInt("counter"), lastReported);
        EXPECT_FALSE(store->WasCreatedFresh() && lastReported > 0);
    }
    EXPECT_GT(totalReports, 100) << "the writer hardly wrote; the kills tested little";
    EXPECT_EQ(log.Errors(), 0) << log.All();
#endif
}

}  // namespace
