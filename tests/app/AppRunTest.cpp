// The velmorin command itself, run as the player runs it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../platform/desktop/ImageChecks.h"
#include "../platform/desktop/XDisplay.h"
#include "harness/Harness.h"

// The C library's environment block, a null-terminated array of "NAME=value" strings. RunGame
// copies it so that the child gets an edited environment while the test's own stays unchanged.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunResult {
    // Stays -1 when the game could not be started or was killed at the deadline. A finished run
    // gives 0 or more, so a check for 0 or 2 cannot pass by accident.
    int exitCode = -1;
    std::string out, err;
};

std::string Slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Finds the game beside the running test program by resolving the /proc/self/exe link, so the
// working directory does not matter. It relies on Linux's /proc and on both programs being built
// into one folder.
fs::path GameBinary() { return fs::read_symlink("/proc/self/exe").parent_path() / "velmorin"; }

// `extraEnv` entries ("NAME=value") are added to (or replace) the test's own environment.
RunResult RunGame(const std::vector<std::string>& args, const fs::path& dir, const std::vector<std::string>& extraEnv = {}) {
    RunResult r;
    const fs::path outPath = dir / "stdout.txt", errPath = dir / "stderr.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Output goes to files instead of pipes, so a talkative child cannot block on a full pipe
    // while the parent only polls for its exit. O_TRUNC drops what an earlier run in the same
    // folder wrote.
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {GameBinary().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, so `all` must not grow or go away before the
    // spawn. The null pushed afterwards ends the list, as the exec family requires; envp is built
    // the same way.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        // Names are compared up to and including the '=', so "ASAN_OPTIONS=x" is replaced by
        // "ASAN_OPTIONS=y" but a longer name with the same beginning is kept. Dropping the old
        // entry avoids handing the child two values for one name.
        for (const auto& x : extraEnv)
            if (entry.substr(0, entry.find('=') + 1) == x.substr(0, x.find('=') + 1)) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return r;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop polls every 10 ms
    // and can give up after 60 seconds instead of hanging the whole test program.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon; it reaps the child so
            // that no zombie is left.
            waitpid(pid, &status, 0);
            r.err = "timed out";
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child ended by a signal is reported the way shells do it: 128 plus the signal number, so a
    // segmentation fault (11) gives 139.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    return r;
}

struct AppTest : ::testing::Test {
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running, so a missing game binary shows
        // up as skipped tests, not failures.
        if (!fs::exists(GameBinary())) GTEST_SKIP() << "build the velmorin target first (" << GameBinary() << ")";
    }
    harness::Harness h;  // for its temporary folder
};

TEST_F(AppTest, HeadlessRunLoadsTheFirstSceneAndStops) {
    const fs::path data = h.dataDir() / "data";
    const RunResult r = RunGame({"--headless", "--frames", "600", "--data-dir", data.string(), "--seed", "42"}, h.dataDir());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string log = Slurp(data / "velmorin.log");
    EXPECT_NE(log.find("stopped after 600 frames"), std::string::npos) << log;
    EXPECT_NE(log.find("seeded with 42"), std::string::npos) << "--seed reaches the random numbers";
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(data / "prefs.db"));

    // Three runs later the last three logs are kept.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(RunGame({"--headless", "--frames", "1", "--data-dir", data.string()}, h.dataDir()).exitCode, 0);
    // Counting the 600-frame run, four runs have used this folder. The newest log is velmorin.log
    // and the two before it are .1 and .2, so the first run's log must be gone rather than moved
    // to .3.
    EXPECT_TRUE(fs::exists(data / "velmorin.1.log"));
    EXPECT_TRUE(fs::exists(data / "velmorin.2.log"));
    EXPECT_FALSE(fs::exists(data / "velmorin.3.log"));
}

TEST_F(AppTest, BadCommandLinesExitWithCodeTwo) {
    const fs::path data = h.dataDir() / "data";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {{{"--size", "big"}, "--size wants WIDTHxHEIGHT"},
                          {{"--headless", "--scene", "NoSuchScene", "--frames", "1"}, "no scene named 'NoSuchScene'"},
                          {{"--frames"}, "needs a value"}};
    for (const Case& c : cases) {
        // The common option goes first so that a case's own arguments end the line: the lone
        // "--frames" must have nothing after it to take as its value.
        std::vector<std::string> args = {"--data-dir", data.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = RunGame(args, h.dataDir());
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    const RunResult help = RunGame({"--help"}, h.dataDir());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
}

TEST_F(AppTest, WindowedRunWritesTheLastFrame) {
    REQUIRE_X_DISPLAY();
    const fs::path data = h.dataDir() / "data", shot = h.dataDir() / "last.png";
    // In sanitizer builds the leak check of this run is left out: Mesa's driver is unloaded at exit
    // and what it leaves then cannot be told apart (the headless run above keeps the check).
    std::string asan = "ASAN_OPTIONS=detect_leaks=0";
    // Options already set are kept and the leak switch is appended after a colon, so "a=1" becomes
    // "ASAN_OPTIONS=a=1:detect_leaks=0". RunGame then puts this in place of the inherited entry.
    if (const char* a = std::getenv("ASAN_OPTIONS"); a && *a) asan = std::string("ASAN_OPTIONS=") + a + ":detect_leaks=0";
    const RunResult r = RunGame({"--frames", "40", "--size", "640x360", "--data-dir", data.string(), "--screenshot", shot.string()},
                                h.dataDir(), {asan});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string error;
    const desktop::Image png = desktop::ReadPng(shot, &error);
    ASSERT_FALSE(png.empty()) << error;
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 360);
    // One flat colour has a variance of 0, so a blank or merely cleared window fails here even
    // when the file has the right size.
    EXPECT_GT(desktoptest::LumaVariance(png), 20.0) << "a picture with content, not one flat colour";
    const std::string log = Slurp(data / "velmorin.log");
    EXPECT_NE(log.find("desktop: 640x360 pixels"), std::string::npos) << log;
}

}  // namespace
