// Timed routines: C++20 coroutines owned by a component.
//
//   Routine MyComponent::Blink() {
//       light->SetActive(true);
//       co_await WaitSeconds(0.5f);      // game time: the time scale stretches it
//       light->SetActive(false);
//       co_await WaitRealSeconds(1.0f);  // real time: runs on while the world is stopped
//       co_await NextFrame();
//   }
//   RoutineHandle h = StartRoutine(Blink());   // the first step runs here, at once
//
// Rules (the world's scheduler keeps them):
// - a wait of s game seconds resumes on the first frame at which the scaled
//   time since the wait began has reached s; a wait of 0 resumes on the next frame;
// - a `Routine` is move-only and owns its frame until StartRoutine takes it;
//   a routine never started is destroyed with its `Routine` value;
// - coroutine frames are recycled (engine/routine.cpp): starting a routine
//   allocates nothing once as many frames of its size have been alive at once;
// - deactivating or destroying the owner's object ends its routines; a routine
//   that deactivates its own object runs on to its next wait and then ends.
#pragma once

#include "engine/coroutine_compat.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

enum class Clock { Game, Real };

namespace detail {
// Coroutine frames of routines: a freed frame is kept for the next of its size
// (main thread; a sanitizer build uses the plain heap so it can see misuse).
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
} // namespace detail

class Routine {
public:
    struct promise_type {
        Clock clock = Clock::Game;
        double waitSeconds = 0;
        double waitStart = 0;
        uint64_t waitFrame = 0;

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeRoutineFrame(frame, size);
        }

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the frame over to the scheduler.
    [[nodiscard]] Handle Release() { return std::exchange(handle, {}); }
    bool Valid() const { return static_cast<bool>(handle); }

private:
    void Reset() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    Handle handle;
};

// Identifies a started routine; stopping an ended routine does nothing.
struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

namespace detail {
// Records the wait on the suspended routine's promise (defined in world_routines.cpp).
void BeginWait(Routine::promise_type& promise, Clock clock, double seconds);
} // namespace detail

struct Wait {
    Clock clock;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { detail::BeginWait(h.promise(), clock, seconds); }
    void await_resume() const noexcept {}
};

inline Wait WaitSeconds(float seconds) {
    return {Clock::Game, seconds};
}
inline Wait WaitRealSeconds(float seconds) {
    return {Clock::Real, seconds};
}
inline Wait NextFrame() {
    return {Clock::Game, 0.0};
}

} // namespace engine
