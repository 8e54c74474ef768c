#pragma once
// Counting the heap allocations of a stretch of frames and naming where the first few came from
// (addr2line -e PROGRAM ADDRESS names the line). Include after harness/CountingAllocator.h, in the
// one source file of the program that holds the counting allocator.
#include <execinfo.h>

#include <cstdlib>
#include <string>

namespace counting {

inline constexpr int kTraces = 6, kTraceDepth = 28;
inline void* gTrace[kTraces][kTraceDepth];
inline int gTraceDepth[kTraces];

inline void Trace(long long n) {
    if (n < kTraces) gTraceDepth[n] = backtrace(gTrace[n], kTraceDepth);
}

/// Counts the allocations made while it lives.
struct Counting {
    Counting() {
        allocations = 0;
        onAllocation = &Trace;
        enabled = true;
    }
    ~Counting() { enabled = false; }
    long Stop() {
        enabled = false;
        return static_cast<long>(allocations.load());
    }
};

/// The call stacks of the first counted allocations, for a failure message.
inline std::string Traces(long count) {
    std::string out;
    for (int i = 0; i < kTraces && i < count; ++i) {
        out += "\nallocation " + std::to_string(i + 1) + ":";
        char** names = backtrace_symbols(gTrace[i], gTraceDepth[i]);
        for (int k = 1; k < gTraceDepth[i] && names; ++k) out += std::string("\n  ") + names[k];
        std::free(names);
    }
    return out;
}

}  // namespace counting
