#pragma once

// Counts heap allocations of the whole program, so a benchmark can report how
// many one frame makes. Include it in one file of a benchmark program only:
// it replaces the global operator new.
// GCC sees the free() below paired with the new operator above and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace allocation_count {
inline std::atomic<uint64_t> made{0};
inline uint64_t now() { return made.load(std::memory_order_relaxed); }
}  // namespace allocation_count

void* operator new(std::size_t size) {
    allocation_count::made.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
