// The long monkey run: random input over every scene of the game, headless, from a seed.
//
//   velmorin_monkey [--seed N] [--events N] [--per-scene N] [--scene NAME] [--verbose]
//
// Prints progress every 10,000 events and a summary at the end. Exits 0 when there was no soft
// lock and no error line, 1 otherwise; a crash or a sanitizer report ends the process on its own.
// tools/monkey.sh builds it with the sanitizers and runs several seeds side by side.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/Harness.h"
#include "harness/Monkey.h"

int main(int argc, char** argv) {
    std::uint32_t seed = 1;
    std::int64_t events = 100000, perScene = 2000;
    std::string scene;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "velmorin_monkey: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--seed") seed = static_cast<std::uint32_t>(std::stoul(value()));
        else if (a == "--events") events = std::stoll(value());
        else if (a == "--per-scene") perScene = std::stoll(value());
        else if (a == "--scene") scene = value();
        else if (a == "--verbose") verbose = true;
        else {
            std::fprintf(stderr, "usage: velmorin_monkey [--seed N] [--events N] [--per-scene N] [--scene NAME] [--verbose]\n");
            return 2;
        }
    }
    harness::Options opt;
    opt.echo = verbose;
    harness::Harness h(opt);
    harness::Monkey monkey(h, seed);
    const auto start = std::chrono::steady_clock::now();
    constexpr std::int64_t kChunk = 10000;
    for (std::int64_t done = 0; done < events; done += kChunk) {
        const std::int64_t n = std::min(kChunk, events - done);
        // Each chunk starts at the next scene in turn, so every scene gets its share.
        monkey.Run(n, perScene, scene);
        scene.clear();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("seed %u: %s, %.0f s\n", seed, monkey.Summary().c_str(), s);
        std::fflush(stdout);
    }
    for (const auto& f : monkey.result().findings) std::printf("  %s\n", f.c_str());
    const auto& r = monkey.result();
    std::printf("seed %u done: %lld events, %lld soft locks, %lld error lines, 0 crashes\n", seed,
                static_cast<long long>(r.events), static_cast<long long>(r.softLocks),
                static_cast<long long>(r.errorLines));
    return r.softLocks == 0 && r.errorLines == 0 ? 0 : 1;
}
