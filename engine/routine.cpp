// Recycled coroutine frames for timed routines (see engine/routine.h).
//
// A boss starts a routine for every move and every skill, an item manager one
// for every item: without recycling each start is a heap allocation. Frames are
// kept in free lists by size class of 64 bytes up to 2 KiB; a larger frame goes
// to the heap directly. Lists are per thread and only grow to the largest
// number of frames of a class that were alive at once; they are never trimmed
// and what they hold is not handed back when the program ends.
#include "engine/routine.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define BOSSFALL_PLAIN_ROUTINE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BOSSFALL_PLAIN_ROUTINE_FRAMES 1
#endif
#endif

namespace engine::detail {

#ifndef BOSSFALL_PLAIN_ROUTINE_FRAMES
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClassCount = 32;

struct FreeFrame {
    FreeFrame* next;
};

thread_local FreeFrame* freeFrames[kClassCount] = {};

// 1 for 1..64 bytes, 2 for 65..128, ...; above kClassCount the heap serves it.
std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}

} // namespace
#endif

void* AllocateRoutineFrame(std::size_t size) {
#ifdef BOSSFALL_PLAIN_ROUTINE_FRAMES
    return ::operator new(size);
#else
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass == 0 || sizeClass > kClassCount) {
        return ::operator new(size);
    }
    FreeFrame*& head = freeFrames[sizeClass - 1];
    if (FreeFrame* frame = head) {
        head = frame->next;
        return frame;
    }
    const std::size_t bytes = sizeClass * kGranule;
    return ::operator new(bytes);
#endif
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
#ifdef BOSSFALL_PLAIN_ROUTINE_FRAMES
    (void)size;
    ::operator delete(frame);
#else
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass == 0 || sizeClass > kClassCount) {
        ::operator delete(frame);
        return;
    }
    auto* freed = static_cast<FreeFrame*>(frame);
    freed->next = freeFrames[sizeClass - 1];
    freeFrames[sizeClass - 1] = freed;
#endif
}

} // namespace engine::detail
