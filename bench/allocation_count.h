#pragma once

// Counts heap allocations of the whole program, so a benchmark can report how
// many one frame makes, and the bytes held, so it can report the most memory
// one step held at once. Include it in one file of a benchmark program only:
// it replaces the global operator new.
// GCC sees the free() below paired with the new operator above and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace allocation_count {
inline std::atomic<uint64_t> made{0};
inline std::atomic<std::size_t> held{0};
inline std::atomic<std::size_t> peak{0};
inline uint64_t now() { return made.load(std::memory_order_relaxed); }
// Starts a new peak from what is held now and gives that starting point.
inline std::size_t start_peak() {
    const std::size_t at = held.load();
    peak = at;
    return at;
}
}  // namespace allocation_count

void* operator new(std::size_t size) {
    allocation_count::made.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    const std::size_t now = allocation_count::held += malloc_usable_size(p);
    std::size_t seen = allocation_count::peak.load(std::memory_order_relaxed);
    while (now > seen && !allocation_count::peak.compare_exchange_weak(seen, now)) {
    }
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
    if (p != nullptr) allocation_count::held -= malloc_usable_size(p);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
