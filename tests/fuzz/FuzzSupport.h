#pragma once
// Shared by the fuzz targets: a quiet console (problems are expected; a crash or a sanitizer report
// is the finding) and a check that stops the run with a message.
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Console.h"

namespace fuzz {

inline void QuietConsole() {
    static engine::Console console;
    // FUZZ_VERBOSE=1 shows the log lines, to look at one input.
    console.SetEcho(std::getenv("FUZZ_VERBOSE") != nullptr);
    engine::Console::SetCurrent(&console);
}

#define FUZZ_CHECK(cond)                                                              \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

}  // namespace fuzz
