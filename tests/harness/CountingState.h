#pragma once
// The counting allocator's state (see CountingAllocator.h, which replaces the global allocator in
// the one source file of a program that includes it). Other files of that program include this
// header to start and read the count.
#include <atomic>
#include <cstdlib>
#include <new>

namespace counting {

inline std::atomic<bool> enabled{false};
inline std::atomic<long long> allocations{0};
/// Called (outside the count) for each counted allocation with its number from 0, when set.
inline void (*onAllocation)(long long index) = nullptr;

namespace detail {
inline thread_local bool inHook = false;

inline void Count() {
    if (!enabled.load(std::memory_order_relaxed) || inHook) return;
    const long long n = allocations.fetch_add(1, std::memory_order_relaxed);
    if (onAllocation) {
        inHook = true;
        onAllocation(n);
        inHook = false;
    }
}
inline void* Allocate(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace detail

}  // namespace counting
