// Counting replacements of the global operator new and delete (see alloc_counter.h).
#include "bench/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Shared by all threads. Relaxed order is enough because the number is only a tally and no other
// data is published through it.
std::atomic<uint64_t> allocations{0};

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which the callers would take for a failure, while operator new
    // must give a non-null pointer even for size 0. One byte is requested instead.
    if (size == 0) {
        size = 1;
    }
    void* p = std::malloc(size);
    // Only successful requests are counted, so a retry after the new-handler does not count twice.
    if (p) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    std::size_t alignment = static_cast<std::size_t>(align);
    // posix_memalign accepts only powers of two that are multiples of the pointer size. With
    // 8-byte pointers, a requested alignment of 4 is raised to 8.
    if (alignment < sizeof(void*)) {
        alignment = sizeof(void*);
    }
    if (size == 0) {
        size = 1;
    }
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size) != 0) {
        return nullptr;
    }
    allocations.fetch_add(1, std::memory_order_relaxed);
    return p;
}

// The throwing forms loop on the new-handler as the standard ones do.
void* AllocateOrThrow(std::size_t size) {
    for (;;) {
        if (void* p = Allocate(size)) {
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            throw std::bad_alloc();
        }
        // The handler is expected to free some memory, install another handler, throw or end the
        // program. If it merely returns, the request is tried again.
        handler();
    }
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t align) {
    for (;;) {
        if (void* p = AllocateAligned(size, align)) {
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            throw std::bad_alloc();
        }
        handler();
    }
}

} // namespace

namespace bench {

// The total covers the whole process since it started, so callers measure by subtracting two
// readings.
uint64_t AllocCount() {
    return allocations.load(std::memory_order_relaxed);
}

// startCount must be an AllocCount() reading taken before the measured loop. kAvgIterations
// divides the difference by the iterations: 3000 allocations over 1000 iterations report 3.
// Allocations by other threads in between are included.
void ReportAllocsPerOp(benchmark::State& state, uint64_t startCount) {
    // Read before the counter entry is created, since that may itself allocate.
    const double made = static_cast<double>(AllocCount() - startCount);
    state.counters["allocs/op"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

} // namespace bench

// --- Replacements -----------------------------------------------------------------

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
// The nothrow forms make a single attempt and return null on failure, without calling the
// new-handler.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAlignedOrThrow(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAlignedOrThrow(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}

// Every delete form ends in free, which accepts null and memory from both malloc and
// posix_memalign. Size and alignment are therefore ignored, and the tally is not reduced: it
// counts allocations made, not blocks still in use.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
