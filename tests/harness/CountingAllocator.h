#pragma once
// A global allocator that counts heap allocations, for the tests and benchmarks that check frames
// allocate nothing. Replacing the global operator new is a whole-program choice: include this
// header in exactly one source file of a program. Counting is off until a program turns it on.
#include "harness/CountingState.h"

void* operator new(std::size_t size) { return counting::detail::Allocate(size); }
void* operator new[](std::size_t size) { return counting::detail::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return counting::detail::AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return counting::detail::AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
// The no-throw forms too, so every allocation pairs with the frees above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    counting::detail::Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    counting::detail::Count();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    counting::detail::Count();
    const std::size_t n = static_cast<std::size_t>(a);
    return std::aligned_alloc(n, (size + n - 1) / n * n);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t& t) noexcept {
    return operator new(size, a, t);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
